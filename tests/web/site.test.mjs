// The game's site (build-web/site, or FOLVANE_SITE) played in Debian's chromium as a player plays
// it: a whole game with the mouse at 100 %, 150 % and 200 %, one by touch on a phone, one with the
// keys alone; the message box and the about window holding the input; the rules document and the
// mail link handed to the browser; « Quitter »; and, all along, nothing fetched from elsewhere,
// nothing kept, and the game played on offline once loaded; then its waits in a browser that
// cannot suspend the program itself, which plays the game built through Asyncify. What is checked
// is what the player sees (the screen's pixels) and what a screen reader is given (the page's
// accessibility tree).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {SCREENS, launch, storage} from './lib/browser.mjs';
import {decodePng} from './lib/png.mjs';
import {serve} from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.FOLVANE_SITE ?? path.join(here, '../../build-web/site');
// Where the screenshots are left for a person to look at, when asked.
const shots = process.env.FOLVANE_SCREENSHOTS;

// The game that starts at this second hides rouge, rouge, rouge, bleu (tests/accessibility).
const SEED = Date.UTC(2026, 11, 17, 0, 1, 58);
const YELLOW = 0xffff80;
const RED = 0xff0000;
const BLUE = 0x0080ff;
const RULES = 'FOLVANE - Règle du jeu.pdf';

let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: make web`);
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// How many pixels differ between two pictures (decodePng): width x height of `a` from (ax, ay)
// against as many of `b` from (bx, by), the whole of `a` by default; those in `aside` ({x0, y0,
// x1, y1}, in `a`'s part) left out.
function differing(a, b, {ax = 0, ay = 0, bx = 0, by = 0, width = a.width, height = a.height,
                          aside = null} = {}) {
  let n = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (aside && x >= aside.x0 && x < aside.x1 && y >= aside.y0 && y < aside.y1) {
        continue;
      }
      n += a.at(ax + x, ay + y) !== b.at(bx + x, by + y);
    }
  }
  return n;
}

// The game opened at SEED and shown: {page, ...} with what a player does and sees in it; `before`
// run in the page before its scripts.
async function openGame(screen, url = server.url, before = undefined) {
  const seen = await browser.open(url, screen, {time: SEED, before});
  const {page} = seen;
  // The links the page follows, seen as they are clicked; a mail link goes no further (there is
  // no mail program here).
  await page.evaluate(() => {
    window.followed = [];
    document.addEventListener('click', (e) => {
      const a = e.target.closest?.('a');
      if (a) {
        window.followed.push({href: a.href, target: a.target});
        if (a.protocol === 'mailto:') {
          e.preventDefault();
        }
      }
    }, true);
  });
  const button = (name) => page.getByRole('button', {name, exact: true});
  await button('Pion A : jaune').waitFor({state: 'attached'});
  const touch = SCREENS[screen].hasTouch;
  const centre = async (locator) => {
    const box = await locator.boundingBox();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  };
  return {
    ...seen,
    scale: SCREENS[screen].deviceScaleFactor,
    button,
    peg: (letter) => page.getByRole('button', {name: new RegExp(`^Pion ${letter} : `)}),
    // A click (or a tap) where a control stands on the window's canvas.
    async press(locator) {
      const p = await centre(locator);
      await (touch ? page.touchscreen.tap(p.x, p.y) : page.mouse.click(p.x, p.y));
    },
    history: () => page.locator('[role=listbox] [role=option]').allTextContents(),
    async rows(count) {
      await page.waitForFunction((n) => document.querySelectorAll('[role=option]').length === n,
                                 count);
      return page.locator('[role=listbox] [role=option]').allTextContents();
    },
    followed: () => page.evaluate(() => window.followed),
    // The colour the player sees at the middle of a control, from a screenshot.
    async colourAt(locator, name) {
      const shown = await screenshot(page, name);
      const p = await centre(locator);
      const scale = SCREENS[screen].deviceScaleFactor;
      return shown.at(Math.floor(p.x * scale), Math.floor(p.y * scale));
    },
  };
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  if (shots && name) {
    fs.mkdirSync(shots, {recursive: true});
    fs.writeFileSync(path.join(shots, `${name}.png`), png);
  }
  return decodePng(png);
}

// A short time for something that must not happen.
const moment = (page) => page.waitForTimeout(300);

test('the page loads everything from its own folder, keeps nothing and plays on offline', async () => {
  const game = await openGame('100 %');
  try {
    const {page} = game;
    assert.equal(await page.title(), 'FOLVANE 1.3');
    const fonts = await page.evaluate(() => [...document.fonts].map(
        (f) => `${f.family} ${f.weight} ${f.style} ${f.status}`).sort());
    assert.deepEqual(fonts, ['FOLVANE Sans bold italic loaded', 'FOLVANE Sans bold normal loaded',
                             'FOLVANE Sans normal italic loaded',
                             'FOLVANE Sans normal normal loaded']);
    const served = server.log.map((e) => `${e.status} ${e.path} ${e.type}`);
    for (const file of ['index.html', 'folvane.js', 'start.js', 'folvane.css', 'folvane-32.png',
                        'fonts/folvane-sans-regular.woff2', 'shell-1000.png']) {
      assert.ok(served.some((s) => s.startsWith(`200 ${file} `)), `${file} not served: ${served}`);
    }
    assert.ok(served.includes('200 folvane.wasm application/wasm'), served.join('\n'));
    assert.ok(!served.some((f) => f.includes('asyncify')), served.join('\n'));
    // The program painted its window once the fonts were there (it measures its texts in them
    // from its start).
    const [fontsEnd, painted] = await page.evaluate(() => [
      Math.max(...performance.getEntriesByType('resource').filter((r) => r.name.includes('/fonts/'))
        .map((r) => r.responseEnd)),
      performance.getEntriesByName('folvane-started')[0]?.startTime]);
    assert.ok(fontsEnd > 0 && painted > fontsEnd, `fonts in at ${fontsEnd}, painted at ${painted}`);

    // The network gone, the game goes on: a try, the solution.
    await game.context.setOffline(true);
    await page.keyboard.press('Digit1');
    await game.button('Pion A : rouge').waitFor({state: 'attached'});
    await page.keyboard.press('Enter');
    await page.keyboard.press('KeyS');
    assert.deepEqual(await game.rows(2), ['001 : rouge, rouge, bleu, jaune, valeur 5',
                                          '002 : rouge, rouge, rouge, bleu, solution']);
    await game.context.setOffline(false);

    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.failures, []);
    for (const url of game.requests) {
      assert.ok(url.startsWith(server.url), `${url} is not of the page's folder`);
    }
    assert.deepEqual(server.log.filter((e) => e.status !== 200 || e.path === null), []);
    assert.deepEqual(await storage(page), {cookies: 0, cookie: '', localStorage: 0,
                                            sessionStorage: 0, indexedDB: [], caches: [],
                                            serviceWorkers: 0, usage: 0});
  } finally {
    await game.context.close();
  }
});

// One whole game, by the mouse or the finger: a try, the winning try, the solution, a new game.
async function playWhole(game, name) {
  const {page} = game;
  await game.press(game.button('Valider'));
  assert.deepEqual(await game.rows(1), ['001 : jaune, rouge, bleu, jaune, valeur 3']);
  await game.press(game.peg('A'));
  for (const letter of ['C', 'C', 'D', 'D']) {
    await game.press(game.peg(letter));
  }
  await game.button('Pion D : bleu').waitFor({state: 'attached'});
  assert.deepEqual(await Promise.all(['A', 'B', 'C', 'D'].map(
                       (l) => game.peg(l).getAttribute('aria-label'))),
                   ['Pion A : rouge', 'Pion B : rouge', 'Pion C : rouge', 'Pion D : bleu']);
  assert.equal(await game.colourAt(game.peg('C'), `${name}-pegs`), RED, name);
  assert.equal(await game.colourAt(game.peg('D')), BLUE, name);
  await game.press(game.button('Valider'));
  await game.rows(2);
  // A tap on the title shows the solution.
  await game.press(game.button('Voir la solution'));
  assert.deepEqual(await game.rows(3), ['001 : jaune, rouge, bleu, jaune, valeur 3',
                                        '002 : rouge, rouge, rouge, bleu, gagné',
                                        '003 : rouge, rouge, rouge, bleu, solution']);
  // The history's rows as painted: the third row's last peg is blue, the first's first yellow.
  const third = page.locator('[role=option]').nth(2);
  const list = await page.locator('[role=listbox] > .fv-rows').boundingBox();
  const rowBox = await third.boundingBox();
  const {scale} = game;
  const k = list.width / 261; // the rows' area is 261 pixels wide at the design's size
  const shown = await screenshot(page, `${name}-history`);
  const pegAt = (box, i) => shown.at(Math.floor((box.x + (45 + 40 * i) * k) * scale),
                                     Math.floor((box.y + 11 * k) * scale));
  assert.equal(pegAt(rowBox, 3), BLUE, `${name}: the third row's peg D`);
  assert.equal(pegAt({x: rowBox.x, y: rowBox.y - 48 * k}, 0), YELLOW, `${name}: the first row`);
  // A new game from the menu: the history emptied, the selectors as a game starts.
  await game.press(page.getByRole('menuitem', {name: 'Fichier'}));
  await game.press(page.getByRole('menuitem', {name: 'Nouvelle partie'}));
  assert.deepEqual(await game.rows(0), []);
  await game.button('Pion A : jaune').waitFor({state: 'attached'});
  assert.equal(await game.colourAt(game.peg('A'), `${name}-new`), YELLOW, name);
  assert.deepEqual(game.errors, []);
}

// The page shows the main window's picture before the program has started, and the program's own
// window takes its place unseen: held back (its .wasm not yet answered), the page shows exactly
// what the started program then shows, at each scale and on a phone; where the page is too narrow
// for the window at its design size, nothing is shown before the program paints.
test('the window shown while the program starts is the one it then paints', async () => {
  const marked = (page, name) => page.waitForFunction(
      (n) => performance.getEntriesByName(n).length > 0, name);
  const cases = [['100 %'], ['150 %'], ['200 %'], ['phone'],
                 ['narrow', {...SCREENS['100 %'], viewport: {width: 300, height: 600}}]];
  for (const [screen, settings = SCREENS[screen]] of cases) {
    const context = await browser.browser.newContext({...settings, locale: 'fr-FR'});
    try {
      let release;
      const held = new Promise((resolve) => {
        release = resolve;
      });
      await context.route('**/folvane.wasm', async (route) => {
        await held;
        await route.continue();
      });
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      await page.goto(server.url);
      const name = `start-${screen.replace(/ %/, '')}`;
      if (screen === 'narrow') {
        await moment(page);
        assert.equal(await page.locator('#fv-shell').count(), 0, screen);
        assert.equal(await page.evaluate(
            () => performance.getEntriesByName('folvane-first-paint').length), 0, screen);
        release();
        await marked(page, 'folvane-started');
        assert.deepEqual(errors, [], screen);
        continue;
      }
      await marked(page, 'folvane-first-paint');
      await page.locator('#fv-shell').waitFor();
      // Nothing of the program yet: a tap on the picture is lost, and harms nothing.
      assert.equal(await page.getByRole('button').count(), 0, screen);
      await page.mouse.click(100, 100);
      const before = await page.screenshot();
      release();
      await marked(page, 'folvane-started');
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(
          () => requestAnimationFrame(resolve))));
      assert.equal(await page.locator('#fv-shell').count(), 0, `${screen}: the picture is gone`);
      await page.getByRole('button', {name: 'Pion A : jaune'}).waitFor({state: 'attached'});
      const after = await page.screenshot();
      if (shots) {
        fs.mkdirSync(shots, {recursive: true});
        fs.writeFileSync(path.join(shots, `${name}-picture.png`), before);
        fs.writeFileSync(path.join(shots, `${name}-program.png`), after);
      }
      const differ = differing(decodePng(before), decodePng(after));
      assert.equal(differ, 0, `${screen}: ${differ} pixels differ from the program's window`);
      assert.deepEqual(errors, [], screen);
    } finally {
      await context.close();
    }
  }
});

// The page fetches the program's pictures beside it, only the drawings of the screen's scale: at
// 100 % the design drawings alone. When the screen's scale changes (the browser's zoom, another
// screen), it fetches the drawings of the new one before the program draws at it: at 200 %, the
// window is then the one the program paints when it starts there, to the pixel; with the network
// gone, the program goes on at the new scale with the drawings it has.
test('the pictures of the screen\'s scale, fetched again when the scale changes', async () => {
  const fetched = (from) => server.log.slice(from).map((e) => e.path)
    .filter((f) => f?.startsWith('pictures/')).sort();
  const from = server.log.length;
  const game = await openGame('100 %');
  try {
    const {page} = game;
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    const design = ['pictures/entete.bmp', 'pictures/icons/folvane-32.bmp',
                    'pictures/nouvelle.bmp', 'pictures/titre.bmp', 'pictures/valider.bmp'];
    assert.deepEqual(fetched(from), design);
    const session = await page.context().newCDPSession(page);
    const rescaled = async (scale) => {
      const at = server.log.length;
      await session.send('Emulation.setDeviceMetricsOverride',
                         {width: 800, height: 600, deviceScaleFactor: scale, mobile: false});
      // What a move to that screen tells the page (the emulation itself tells it nothing).
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      await page.waitForFunction((r) => window.folvane.web.ratio === r, scale);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(
          () => requestAnimationFrame(resolve))));
      return fetched(at);
    };
    // The drawings of 200 % held back: the program is not told of the scale until they are in,
    // whatever else the page hears meanwhile.
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await game.context.route('**/pictures/*@2x.bmp', async (route) => {
      await held;
      await route.continue();
    });
    const coming = rescaled(2);
    await moment(page);
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await moment(page);
    assert.equal(await page.evaluate(() => window.folvane.web.ratio), 1);
    release();
    assert.deepEqual(await coming, design.map((f) => f.replace(/\.bmp$/, '@2x.bmp'))
                                        .filter((f) => !f.includes('icons')));
    // The window's client area, which the program paints, against the program's own start at
    // 200 % in a page of its own.
    const clientArea = async (shown) => {
      const r = await shown.evaluate(() => {
        const win = Object.values(window.folvane.web.objects)
          .find((o) => o.kind === 'window' && o.shown);
        const box = win.client.getBoundingClientRect();
        return {x: box.left, y: box.top, width: Math.round(box.width),
                height: Math.round(box.height)};
      });
      const session = await shown.context().newCDPSession(shown);
      const png = (await session.send('Page.captureScreenshot', {format: 'png'})).data;
      return {r, picture: decodePng(Buffer.from(png, 'base64'))};
    };
    const zoomed = await clientArea(page);
    const fresh = await openGame('200 %');
    let started;
    try {
      started = await clientArea(fresh.page);
    } finally {
      await fresh.context.close();
    }
    assert.deepEqual([zoomed.r.width, zoomed.r.height], [started.r.width, started.r.height]);
    const differ = differing(zoomed.picture, started.picture, {
      ax: 2 * zoomed.r.x, ay: 2 * zoomed.r.y, bx: 2 * started.r.x, by: 2 * started.r.y,
      width: 2 * zoomed.r.width, height: 2 * zoomed.r.height});
    assert.equal(differ, 0,
                 `${differ} pixels of the window's client area differ from its start at 200 %`);
    // Offline, at 150 %: nothing to fetch, and the game goes on.
    await game.context.setOffline(true);
    assert.deepEqual(await rescaled(1.5), []);
    await game.press(game.peg('A'));
    await game.button('Pion A : rouge').waitFor({state: 'attached'});
    assert.deepEqual(errors, []);
  } finally {
    await game.context.close();
  }
});

// The label under the pegs and its link, drawn as on Linux at every scale. Its lines are 13
// pixels apart at the design's size, as the fonts' own ascent and descent make them on Linux
// (the browser gives them rounded to whole pixels, 10 and 2 for 11 pixels: 12 apart), so that its
// second line, "de", stands on the baseline of the link beside it, "Vorn Games", a label of its
// own 13 pixels below the first. And at 125 % and 150 %, where the fonts are not whole pixels
// high (11 pixels at 150 % are 16.5), drawn at the whole pixels next to them its first line,
// wrapped where the design wraps it, would be wider than the label and lose its last letter at
// the label's right edge: it ends within it.
test('the label under the pegs and its link, as on Linux at 100 %, 125 %, 150 % and 200 %',
     async () => {
  for (const ratio of [1, 1.25, 1.5, 2]) {
    const context = await browser.browser.newContext({viewport: {width: 800, height: 600},
                                                      deviceScaleFactor: ratio, locale: 'fr-FR'});
    try {
      // Where each text is drawn: its baseline on the canvas's pixels.
      await context.addInitScript(() => {
        window.baselines = {};
        const fillText = CanvasRenderingContext2D.prototype.fillText;
        CanvasRenderingContext2D.prototype.fillText = function (text, x, y, ...rest) {
          const m = this.getTransform();
          window.baselines[text] = m.d * y + m.f;
          return fillText.call(this, text, x, y, ...rest);
        };
      });
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => performance.getEntriesByName('folvane-started').length);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(
          () => requestAnimationFrame(resolve))));
      const [baselines, canvas] = await page.evaluate(() => {
        const win = Object.values(window.folvane.web.objects)
          .find((o) => o.kind === 'window' && o.shown);
        const r = win.canvas.getBoundingClientRect();
        return [window.baselines, {left: r.left, top: r.top}];
      });
      assert.equal(baselines.de, baselines['Vorn Games'],
                   `at ${ratio * 100} %: "de" and its link on one baseline`);
      if (ratio === 1 || ratio === 2) {
        continue;
      }
      const shown = await screenshot(page, `label-${ratio * 100}`);
      // Label1 of the main window: left 39, top 464, width 252 at the design's size.
      const dpi = Math.round(96 * ratio);
      const scaled = (v) => Math.floor((2 * v * dpi + 96) / 192);
      const right = Math.round(canvas.left * ratio) + scaled(39 + 252);
      const top = Math.round(canvas.top * ratio) + scaled(464);
      const background = shown.at(right - 1, top);
      let text = 0;
      for (let y = top; y < top + scaled(13); ++y) {
        for (let x = right - 2; x < right; ++x) {
          text += shown.at(x, y) !== background;
        }
      }
      assert.equal(text, 0, `at ${ratio * 100} %: the first line reaches the label's right edge`);
    } finally {
      await context.close();
    }
  }
});

test('a whole game with the mouse at 100 %, 150 % and 200 %', async () => {
  for (const screen of ['100 %', '150 %', '200 %']) {
    const game = await openGame(screen);
    try {
      await playWhole(game, `mouse${screen.replace(' %', '')}`);
    } finally {
      await game.context.close();
    }
  }
});

test('a whole game by touch on a phone, the window the width of the screen and sharp', async () => {
  const game = await openGame('phone');
  try {
    const {page} = game;
    const {width} = SCREENS.phone.viewport;
    const box = await page.locator('.fv-window').first().boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= width, `the window at ${JSON.stringify(box)}`);
    assert.ok(box.width > width * 0.9, `the window ${box.width} wide on a screen ${width} wide`);
    // Its canvas has a pixel for each of the screen's.
    const canvas = await page.locator('.fv-surface').first().evaluate(
        (c) => [c.width, c.getBoundingClientRect().width * devicePixelRatio]);
    assert.ok(Math.abs(canvas[0] - canvas[1]) < 1, `canvas ${canvas[0]} for ${canvas[1]}`);
    await playWhole(game, 'phone');
  } finally {
    await game.context.close();
  }
});

// Four pegs of one colour: the message box, and nothing under it answering until its OK.
async function messageBoxHolds(game) {
  const {page} = game;
  for (const letter of ['B', 'B', 'C']) {
    await game.press(game.peg(letter));
  }
  await game.button('Pion C : jaune').waitFor({state: 'attached'});
  await game.press(game.button('Valider'));
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  assert.equal(await box.getByRole('button').textContent(), 'OK');
  // Nothing under it answers: a click on a selector, the keys, the menu.
  await game.press(game.peg('A'));
  await page.keyboard.press('Digit2');
  await page.keyboard.press('KeyP');
  await moment(page);
  assert.equal(await game.peg('A').getAttribute('aria-label'), 'Pion A : jaune');
  assert.equal(await game.peg('B').getAttribute('aria-label'), 'Pion B : jaune');
  assert.equal(await page.getByRole('dialog').count(), 0);
  assert.deepEqual(await game.history(), []);
  await box.getByRole('button', {name: 'OK'}).click();
  await box.waitFor({state: 'detached'});
  await page.keyboard.press('Digit1');
  await game.button('Pion A : rouge').waitFor({state: 'attached'});
  assert.deepEqual(game.errors, []);
}

test('four pegs of one colour: the message box holds every input until its OK', async () => {
  const game = await openGame('100 %');
  try {
    await messageBoxHolds(game);
  } finally {
    await game.context.close();
  }
});

// The about window holding the input, its mail link flashing and followed; « Règle du jeu » in a
// tab of its own.
async function aboutHolds(game) {
  const {page} = game;
  await game.press(page.getByRole('menuitem', {name: 'A propos'}));
  const about = page.getByRole('dialog', {name: 'à propos de'});
  await about.waitFor();
  await game.press(game.peg('A'));
  await page.keyboard.press('Digit1');
  await moment(page);
  assert.equal(await game.peg('A').getAttribute('aria-label'), 'Pion A : jaune');
  // The mail link flashes and is followed, as a link is, with the subject.
  await game.press(about.getByRole('link'));
  await page.waitForFunction(() => window.followed.length === 1);
  const [mail] = await game.followed();
  assert.match(mail.href, /^mailto:[^?]+@[^?]+\?subject=FOLVANE$/);
  await about.getByRole('button', {name: 'Fermer'}).click();
  await about.waitFor({state: 'hidden'});

  // The rules document in a tab of its own, in the browser's viewer; the game stays.
  const tab = game.context.waitForEvent('page');
  await game.press(page.getByRole('menuitem', {name: 'Règle du jeu'}));
  const rules = await tab;
  await rules.waitForURL(/\.pdf$/);
  assert.equal(decodeURIComponent(new URL(rules.url()).pathname), `/${RULES}`);
  await rules.close();
  await page.keyboard.press('Digit1');
  await game.button('Pion A : rouge').waitFor({state: 'attached'});
  // The credit's link writes to us too.
  await game.press(page.getByRole('link', {name: 'Vorn Games'}));
  await page.waitForFunction(() => window.followed.length === 3);
  assert.equal((await game.followed())[2].href, mail.href);
  assert.deepEqual(game.errors, []);
}

// A window holds its pixels only while it is shown: the about window, opened a second time, is
// painted as it was the first, whole, and the main window is as it was before it, at 100 % and
// 200 %.
test('the about window shown again is painted as the first time, over the same main window',
     async () => {
  for (const screen of ['100 %', '200 %']) {
    const game = await openGame(screen);
    try {
      const {page} = game;
      const main = page.locator('.fv-window').first();
      const before = decodePng(await main.screenshot());
      const k = screen === '200 %' ? 2 : 1;
      const shown = [];
      let button;
      for (let time = 0; time < 2; ++time) {
        await game.press(page.getByRole('menuitem', {name: 'A propos'}));
        const about = page.getByRole('dialog', {name: 'à propos de'});
        await about.waitFor();
        await moment(page);
        shown.push(decodePng(await about.screenshot()));
        // Its button aside, which the browser rings by its own rule the second time (the
        // button has the keys).
        const [a, b] = [await about.boundingBox(),
                        await about.getByRole('button', {name: 'Fermer'}).boundingBox()];
        button = {x0: k * (b.x - a.x) - 2, y0: k * (b.y - a.y) - 2,
                  x1: k * (b.x - a.x + b.width) + 2, y1: k * (b.y - a.y + b.height) + 2};
        await game.press(about.getByRole('button', {name: 'Fermer'}));
        await about.waitFor({state: 'hidden'});
      }
      // Its picture, under the caption, in the wood's many colours.
      const colours = new Set();
      for (let y = 25 * k; y < 60 * k; ++y) {
        for (let x = 0; x < shown[0].width; ++x) {
          colours.add(shown[0].at(x, y));
        }
      }
      const differ = differing(shown[0], shown[1], {aside: button});
      assert.ok(colours.size > 30,
                `${screen}: the about window's picture (${colours.size} colours)`);
      assert.equal(differ, 0,
                   `${screen}: ${differ} pixels of the about window differ the second time`);
      const changed = differing(before, decodePng(await main.screenshot()));
      assert.equal(changed, 0, `${screen}: ${changed} pixels of the main window changed`);
      assert.deepEqual(game.errors, [], screen);
    } finally {
      await game.context.close();
    }
  }
});

test('the about window holds the input; its link writes to us, « Règle du jeu » opens a tab', async () => {
  const game = await openGame('100 %');
  try {
    await aboutHolds(game);
  } finally {
    await game.context.close();
  }
});

test('a whole game with the keys alone, to « Quitter »', async () => {
  const game = await openGame('100 %');
  try {
    const {page, context} = game;
    const keys = async (...names) => {
      for (const name of names) {
        await page.keyboard.press(name);
      }
    };
    await keys('Enter');
    await game.rows(1);
    await keys('Digit1', 'Digit3', 'Digit3', 'Digit4', 'Digit4', 'Enter', 'KeyS');
    assert.deepEqual(await game.rows(3), ['001 : jaune, rouge, bleu, jaune, valeur 3',
                                          '002 : rouge, rouge, rouge, bleu, gagné',
                                          '003 : rouge, rouge, rouge, bleu, solution']);
    // The arrows move in the history: the screen reader is told the row.
    const current = () => page.locator('[role=listbox]').evaluate(
        (l) => document.getElementById(l.getAttribute('aria-activedescendant'))?.textContent);
    await keys('ArrowUp');
    await page.waitForFunction(() => document.activeElement?.getAttribute('role') === 'listbox');
    assert.equal(await current(), '002 : rouge, rouge, rouge, bleu, gagné');
    await keys('ArrowDown');
    assert.equal(await current(), '003 : rouge, rouge, rouge, bleu, solution');

    // The about window: Escape closes it, Enter too; its M writes to us.
    const about = page.getByRole('dialog', {name: 'à propos de'});
    for (const close of ['Escape', 'Enter']) {
      await keys('KeyP');
      await about.waitFor();
      await keys('Digit2');
      await keys(close);
      await about.waitFor({state: 'hidden'});
    }
    assert.equal(await game.peg('B').getAttribute('aria-label'), 'Pion B : rouge');
    await keys('KeyM');
    await page.waitForFunction(() => window.followed.length === 1);
    assert.match((await game.followed())[0].href, /^mailto:.*\?subject=FOLVANE$/);
    const tab = context.waitForEvent('page');
    await keys('F1');
    const rules = await tab;
    await rules.waitForURL(/\.pdf$/);
    assert.equal(decodeURIComponent(new URL(rules.url()).pathname), `/${RULES}`);
    await page.bringToFront();
    // N and F2 each a new game.
    for (const key of ['KeyN', 'F2']) {
      await keys('Digit1', 'Enter');
      await game.rows(key === 'KeyN' ? 4 : 1);
      await keys(key);
      assert.deepEqual(await game.rows(0), []);
    }
    // « Quitter » by its access keys: the game's windows go and the page says how to play again.
    await keys('Alt+KeyF');
    await page.getByRole('menuitem', {name: 'Quitter'}).waitFor();
    await keys('KeyQ');
    await page.locator('#ended').waitFor();
    assert.equal(await page.locator('#desktop').isVisible(), false);
    assert.equal(await page.getByRole('link', {name: 'Rejouer'}).getAttribute('href'), './');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.context.close();
  }
});

test('« Quitter » closes the tab that another page of the player\'s opened for the game', async () => {
  const seen = await browser.open(`${server.url}folvane-32.png`);
  try {
    const opened = seen.context.waitForEvent('page');
    await seen.page.evaluate((url) => window.open(url), server.url);
    const tab = await opened;
    await tab.getByRole('button', {name: 'Pion A : jaune'}).waitFor({state: 'attached'});
    await tab.getByRole('menuitem', {name: 'Fichier'}).click();
    const closed = tab.waitForEvent('close');
    await tab.getByRole('menuitem', {name: 'Quitter'}).click();
    await closed;
    assert.equal(tab.isClosed(), true);
  } finally {
    await seen.context.close();
  }
});

test('a browser that cannot suspend the program itself plays the game built through Asyncify', async () => {
  // Each of its waits, each in a game of its own: the loop and VALIDER's press shown, the message
  // box, the about window and its link's flash.
  const parts = [(game) => playWhole(game, 'asyncify'), messageBoxHolds, aboutHolds];
  for (const [n, part] of parts.entries()) {
    const from = server.log.length;
    const game = await openGame('100 %', server.url, () => {
      delete WebAssembly.Suspending;
      delete WebAssembly.promising;
    });
    try {
      if (n === 0) {
        const served = server.log.slice(from).map((e) => `${e.status} ${e.path}`);
        for (const file of ['folvane-asyncify.js', 'folvane-asyncify.wasm']) {
          assert.ok(served.includes(`200 ${file}`), `${file} not served: ${served}`);
        }
        assert.ok(!served.includes('200 folvane.wasm') && !served.includes('200 folvane.js'),
                  served.join('\n'));
      }
      await part(game);
    } finally {
      await game.context.close();
    }
  }
});
