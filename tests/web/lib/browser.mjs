// The browser of the tests: Debian's chromium, headless, driven by playwright-core, on a closed
// network, in a folder of its own (profile, home, caches) that is removed when it closes, so that a
// run leaves the machine as it found it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {chromium} from 'playwright-core';

const require = createRequire(import.meta.url);

// The chromium to drive: FOLVANE_CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.FOLVANE_CHROMIUM) {
    return process.env.FOLVANE_CHROMIUM;
  }
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(folder, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (Debian: chromium), nor in FOLVANE_CHROMIUM');
}

// What a closed network needs: nothing of the browser's own reaches out (updates, sync, field
// trials, QUIC), and there is no GPU.
export const FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run',
                      '--disable-background-networking', '--disable-component-update',
                      '--disable-sync'];

// The screens a page is opened on: the desktop at 100 %, 150 % and 200 %, and a phone (360 CSS
// pixels wide, touch).
export const SCREENS = {
  '100 %': {viewport: {width: 800, height: 600}, deviceScaleFactor: 1},
  '150 %': {viewport: {width: 800, height: 600}, deviceScaleFactor: 1.5},
  '200 %': {viewport: {width: 800, height: 600}, deviceScaleFactor: 2},
  'phone': {viewport: {width: 360, height: 740}, deviceScaleFactor: 3, isMobile: true,
            hasTouch: true},
};

// launch() -> {browser, open(url, screen), close()}; args: chromium's flags beyond FLAGS.
export async function launch({args = []} = {}) {
  const own = fs.mkdtempSync(path.join(os.tmpdir(), 'folvane-browser-'));
  const home = path.join(own, 'home');
  fs.mkdirSync(home);
  // Chromium runs without its sandbox only where it must: as root.
  const root = process.getuid?.() === 0;
  const environment = {...process.env, HOME: home, TMPDIR: own,
                       XDG_CONFIG_HOME: path.join(home, '.config'),
                       XDG_CACHE_HOME: path.join(home, '.cache'),
                       XDG_DATA_HOME: path.join(home, '.local/share')};
  // Playwright makes the profile and its own files in the temporary folder of the moment.
  const temporary = process.env.TMPDIR;
  process.env.TMPDIR = own;
  let browser;
  try {
    browser = await chromium.launch({executablePath: chromiumPath(), args: [...FLAGS, ...args],
                                     chromiumSandbox: !root, env: environment});
  } catch (error) {
    fs.rmSync(own, {recursive: true, force: true});
    throw error;
  } finally {
    if (temporary === undefined) {
      delete process.env.TMPDIR;
    } else {
      process.env.TMPDIR = temporary;
    }
  }
  return {
    browser,
    open: (url, screen = '100 %', options = {}) => open(browser, url, screen, options),
    async close() {
      await browser.close();
      fs.rmSync(own, {recursive: true, force: true});
    },
  };
}

// A page of URL on a screen of SCREENS, in a context of its own, with what it asked of the network
// and what went wrong in it: {context, page, requests, failures, errors}. With `time` (ms since
// 1970), the page's clock of the day stands still there (its timers and performance.now run);
// `before`, a function run in the page before any of its scripts.
async function open(browser, url, screen, {time, before} = {}) {
  const context = await browser.newContext({...SCREENS[screen], locale: 'fr-FR'});
  if (before !== undefined) {
    await context.addInitScript(before);
  }
  if (time !== undefined) {
    await context.addInitScript((t) => {
      const Real = Date;
      globalThis.Date = class extends Real {
        constructor(...a) {
          super(...(a.length ? a : [t]));
        }
        static now() {
          return t;
        }
      };
    }, time);
  }
  // A page that never shows what is waited for fails in seconds, not after half a minute.
  context.setDefaultTimeout(10000);
  const page = await context.newPage();
  const seen = {context, page, requests: [], failures: [], errors: []};
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('requestfailed', (request) => seen.failures.push(request.url()));
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      seen.errors.push(message.text());
    }
  });
  await page.goto(url);
  return seen;
}

// The accessibility tree the browser gives a screen reader (CDP Accessibility.getFullAXTree),
// without the nodes it ignores: [{role, name, focused, modal, value}].
export async function accessibilityTree(page) {
  const session = await page.context().newCDPSession(page);
  try {
    await session.send('Accessibility.enable');
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => !node.ignored).map((node) => {
      const property = (name) => node.properties?.find((p) => p.name === name)?.value.value;
      return {role: node.role?.value, name: node.name?.value ?? '',
              focused: property('focused') === true, modal: property('modal') === true,
              value: node.value?.value};
    });
  } finally {
    await session.detach();
  }
}

// What axe-core finds wrong in the page, run inside it: [{id, impact, help, nodes}].
export async function axeViolations(page) {
  await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
  return page.evaluate(async () => {
    const results = await window.axe.run(document, {resultTypes: ['violations']});
    return results.violations.map((v) => ({id: v.id, impact: v.impact, help: v.help,
                                            nodes: v.nodes.map((n) => n.target.join(' '))}));
  });
}

// Everything a page may have kept in the browser: cookies, local and session storage, IndexedDB,
// the cache storage, service workers, and what the browser counts as the origin's usage.
export async function storage(page) {
  const cookies = await page.context().cookies();
  const kept = await page.evaluate(async () => ({
    cookie: document.cookie,
    localStorage: localStorage.length,
    sessionStorage: sessionStorage.length,
    indexedDB: (await indexedDB.databases()).map((d) => d.name),
    caches: await caches.keys(),
    serviceWorkers: (await navigator.serviceWorker.getRegistrations()).length,
  }));
  const session = await page.context().newCDPSession(page);
  try {
    const origin = new URL(page.url()).origin;
    const {usage} = await session.send('Storage.getUsageAndQuota', {origin});
    return {cookies: cookies.length, ...kept, usage};
  } finally {
    await session.detach();
  }
}
