// The game's page against its floor in one chromium (tools/bench.py, measurement web):
//
//   node bench/web/first-paint.mjs SITE RUNS IDLE_SECONDS
//
// The site's files and the floor page (floor.html, beside this file) are served together from one
// static server; each page is opened in a context of its own, runs alternated (game then floor on
// odd runs, the other way round on even ones), at 100 % and at 200 %. Prints one line of figures a
// run, "key=value" words:
//
//   page=game|floor scale=1|2 first_paint_ms=... started_ms=... rss_kb=... hwm_kb=... anon_kb=...
//     file_kb=... shmem_kb=...
//     [idle_calls=... idle_callbacks=... idle_task_ms=... idle_cpu_ms=... rss_idle_kb=...]
//   page=game|floor bytes=... gzip_bytes=... files=...          (once a page)
//
// first_paint_ms: from the navigation's start (the page's time origin) to the mark the page sets
// once the main window is first on the screen, "folvane-first-paint" (the game's page shows it
// pictured while its program starts); started_ms: to the mark "folvane-started", set once the
// program has painted its window itself and waits for the player (the floor sets both at once).
// The memory is the page's renderer process, read in /proc when the program has started: resident
// (VmRSS), its peak until then (VmHWM) and its anonymous part (RssAnon, what the process itself
// allocated), its part mapped from files (RssFile: the browser's own code and data as far as the
// page made it run) and shared memory (RssShmem). The idle figures, on the first runs only: over
// IDLE_SECONDS from one second after the program has started, with nothing done to the page, the
// calls of requestAnimationFrame, setTimeout, setInterval and requestIdleCallback the page made, the callbacks of those that ran, the task
// time chromium counted (CDP Performance.getMetrics, TaskDuration) and the processor time of the
// renderer (CDP SystemInfo.getProcessInfo).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {launch, SCREENS} from '../../tests/web/lib/browser.mjs';
import {serve} from '../../tests/web/lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [site, runsText, idleText] = process.argv.slice(2);
const runs = Number(runsText ?? 15);
const idleSeconds = Number(idleText ?? 5);
const IDLE_RUNS = 3;
const MARK = 'folvane-first-paint';
// The program started: its window painted by itself, and nothing left to do but wait for the
// player (the floor sets it with the first).
const STARTED = 'folvane-started';

// Counts what would make the page work while nothing changes: the calls that ask the browser to
// come back later, and the callbacks it then runs.
function countWork() {
  const seen = {calls: 0, callbacks: 0};
  Object.defineProperty(window, '__folvaneWork', {value: seen});
  for (const name of ['requestAnimationFrame', 'setTimeout', 'setInterval',
                      'requestIdleCallback']) {
    const real = window[name];
    if (typeof real !== 'function') {
      continue;
    }
    window[name] = function (callback, ...rest) {
      seen.calls++;
      const counted = typeof callback === 'function' ? function (...a) {
        seen.callbacks++;
        return callback.apply(this, a);
      } : callback;
      return real.call(window, counted, ...rest);
    };
  }
}

function status(pid) {
  const text = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? NaN);
  return {rss: kb('VmRSS'), hwm: kb('VmHWM'), anon: kb('RssAnon'), file: kb('RssFile'),
          shmem: kb('RssShmem')};
}

// The renderers of pages (not of the browser's own user interface), by process id, with their
// processor time in seconds.
async function renderers(cdp) {
  const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
  const page = (p) => {
    try {
      return !fs.readFileSync(`/proc/${p.id}/cmdline`, 'utf8').includes('--top-chrome-webui');
    } catch {
      return false; // gone meanwhile
    }
  };
  return new Map(processInfo.filter((p) => p.type === 'renderer' && page(p))
    .map((p) => [p.id, p.cpuTime]));
}

function sizes(root, files) {
  let bytes = 0;
  let gzip = 0;
  for (const file of files) {
    const body = fs.readFileSync(path.join(root, file));
    bytes += body.length;
    gzip += zlib.gzipSync(body, {level: 9}).length;
  }
  return {bytes, gzip};
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function main() {
  // The site and the floor, served from one folder of their own.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'folvane-bench-web-'));
  fs.cpSync(site, root, {recursive: true});
  fs.copyFileSync(path.join(here, 'floor.html'), path.join(root, 'floor.html'));
  const server = await serve(root);
  // No spare renderer made ahead: the one a page gets is then the one made for it.
  const browser = await launch({args: ['--disable-features=SpareRendererForSitePerProcess']});
  const cdp = await browser.browser.newBrowserCDPSession();
  const urls = {game: server.url, floor: `${server.url}floor.html`};
  const sized = new Set();

  const one = async (name, scale, run) => {
    const before = await renderers(cdp);
    const context = await browser.browser.newContext({...SCREENS[scale === 1 ? '100 %' : '200 %'],
                                                      locale: 'fr-FR'});
    await context.addInitScript(countWork);
    const page = await context.newPage();
    const requested = server.log.length;
    try {
      await page.goto(urls[name]);
      const marked = (mark) => page.evaluate((name) => new Promise((resolve) => {
        setTimeout(resolve, 20000);
        const at = () => performance.getEntriesByName(name)[0]?.startTime;
        if (at() !== undefined) {
          resolve(at());
          return;
        }
        new PerformanceObserver((list, observer) => {
          if (list.getEntriesByName(name).length) {
            observer.disconnect();
            resolve(at());
          }
        }).observe({type: 'mark'});
      }), mark);
      const painted = await marked(MARK);
      const started = await marked(STARTED);
      if (painted === undefined || started === undefined) {
        throw new Error(`${urls[name]} set no mark ${painted === undefined ? MARK : STARTED}`);
      }
      const after = await renderers(cdp);
      const mine = [...after.keys()].filter((pid) => !before.has(pid));
      const pid = mine.length === 1 ? mine[0] : null;
      const memory = pid ? status(pid) : {rss: NaN, hwm: NaN, anon: NaN, file: NaN, shmem: NaN};
      let line = `page=${name} scale=${scale} first_paint_ms=${painted.toFixed(1)} ` +
                 `started_ms=${started.toFixed(1)} ` +
                 `rss_kb=${memory.rss} hwm_kb=${memory.hwm} anon_kb=${memory.anon} ` +
                 `file_kb=${memory.file} shmem_kb=${memory.shmem}`;
      if (run < IDLE_RUNS) {
        await sleep(1000);
        const session = await context.newCDPSession(page);
        await session.send('Performance.enable');
        const task = async () => (await session.send('Performance.getMetrics')).metrics
          .find((m) => m.name === 'TaskDuration').value;
        const work = () => page.evaluate(() => ({...window.__folvaneWork}));
        const [w0, t0, c0] = [await work(), await task(), (await renderers(cdp)).get(pid)];
        await sleep(idleSeconds * 1000);
        const [w1, t1, c1] = [await work(), await task(), (await renderers(cdp)).get(pid)];
        const rest = pid ? status(pid).rss : NaN;
        line += ` idle_calls=${w1.calls - w0.calls} idle_callbacks=${w1.callbacks - w0.callbacks}` +
                ` idle_task_ms=${((t1 - t0) * 1e3).toFixed(2)}` +
                ` idle_cpu_ms=${pid ? ((c1 - c0) * 1e3).toFixed(1) : 'nan'} rss_idle_kb=${rest}`;
        await session.detach();
      }
      console.log(line);
      if (!sized.has(name)) {
        sized.add(name);
        const files = [...new Set(server.log.slice(requested).map((e) => e.path)
          .filter((p) => p !== null))];
        const {bytes, gzip} = sizes(root, files);
        console.log(`page=${name} bytes=${bytes} gzip_bytes=${gzip} files=${files.join(',')}`);
      }
    } finally {
      await context.close();
    }
  };

  try {
    for (const scale of [1, 2]) {
      // Once each unmeasured, then alternated.
      for (const name of ['game', 'floor']) {
        await one(name, scale, IDLE_RUNS);
      }
      for (let i = 1; i <= runs; ++i) {
        for (const name of i % 2 ? ['game', 'floor'] : ['floor', 'game']) {
          await one(name, scale, i - 1);
        }
      }
    }
  } finally {
    await cdp.detach().catch(() => {});
    await browser.close();
    await server.close();
    fs.rmSync(root, {recursive: true, force: true});
  }
}

await main();
