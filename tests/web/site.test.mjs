// The site in a browser (build-web/site, or FOLVANE_SITE): Debian's chromium opens its page from a
// server of its own folder, at 100 %, 150 % and 200 % and on a phone, and plays the program of the
// loop with the mouse, the keys and a finger. What is checked: the page loads everything from its
// folder and writes nothing; every loop of the program waits through the one wait, a modal loop
// entered from a handler and ended by a later event included, and a second wait is refused; the
// board is drawn on the screen's own pixels; a screen reader finds the page's parts; axe-core finds
// nothing wrong.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {SCREENS, accessibilityTree, axeViolations, launch, storage} from './lib/browser.mjs';
import {decodePng} from './lib/png.mjs';
import {serve} from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.FOLVANE_SITE ?? path.join(here, '../../build-web/site');
// Where the screenshots are left for a person to look at, when asked.
const shots = process.env.FOLVANE_SCREENSHOTS;

const FACE = 0xd4d0c8;
const WHITE = 0xffffff;
const YELLOW = 0xffff80;
const RED = 0xff0000;
// Places on the board, in CSS pixels from its corner (tools/web/loop/Loop.cpp).
const PEG = (i) => ({x: 50 + i * 60, y: 90});
const VALIDER = {left: 90, top: 130, width: 140, height: 36};
const ABOUT = {x: 160, y: 203};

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

// The page opened and its program ready: {page, board (its box on the page), notes(), ...}.
async function openGame(screen) {
  const seen = await browser.open(server.url, screen);
  const {page} = seen;
  await page.waitForFunction(() => window.folvane?.loop?.notes.includes('prêt'));
  const board = await page.locator('#board').boundingBox();
  const notes = () => page.evaluate(() => window.folvane.loop.notes.slice());
  const until = (note) => page.waitForFunction((n) => window.folvane.loop.notes.includes(n), note);
  const at = (p) => ({x: board.x + p.x, y: board.y + p.y});
  return {...seen, board, notes, until, at};
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  if (shots) {
    fs.mkdirSync(shots, {recursive: true});
    fs.writeFileSync(path.join(shots, `${name}.png`), png);
  }
  return decodePng(png);
}

test('the page loads everything from its own folder, its fonts before the program, and writes nothing', async () => {
  const game = await openGame('100 %');
  try {
    const {page} = game;
    assert.equal(await page.title(), 'FOLVANE 1.3');
    const fonts = await page.evaluate(() => [...document.fonts].map(
        (f) => `${f.family} ${f.weight} ${f.style} ${f.status}`).sort());
    assert.deepEqual(fonts, ['FOLVANE Sans bold italic loaded', 'FOLVANE Sans bold normal loaded',
                             'FOLVANE Sans normal italic loaded',
                             'FOLVANE Sans normal normal loaded']);
    // The rules document lies beside the page, where its link leads.
    const rules = await page.evaluate(async () => {
      const answer = await fetch(document.querySelector('a[href$=".pdf"]').href);
      return {status: answer.status, type: answer.headers.get('Content-Type'),
              start: new TextDecoder().decode((await answer.arrayBuffer()).slice(0, 5))};
    });
    assert.deepEqual(rules, {status: 200, type: 'application/pdf', start: '%PDF-'});
    await page.keyboard.press('Digit1');
    await page.keyboard.press('Enter');
    await game.until('VALIDER relâché');

    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.failures, []);
    for (const url of game.requests) {
      assert.ok(url.startsWith(server.url), `${url} is not of the page's folder`);
    }
    const served = server.log.map((e) => `${e.status} ${e.path} ${e.type}`);
    for (const file of ['index.html', 'loop.js', 'loop.wasm', 'start.js', 'folvane.css',
                        'folvane-32.png', 'fonts/folvane-sans-regular.woff2',
                        'FOLVANE - Règle du jeu.pdf']) {
      assert.ok(served.some((s) => s.startsWith(`200 ${file} `)), `${file} not served: ${served}`);
    }
    assert.ok(served.includes('200 loop.wasm application/wasm'));
    assert.deepEqual(server.log.filter((e) => e.status !== 200 || e.path === null), []);
    // The program started once the fonts were there.
    const order = game.requests.map((url) => new URL(url).pathname);
    assert.ok(order.indexOf('/fonts/folvane-sans-regular.woff2') < order.indexOf('/loop.wasm'));

    assert.deepEqual(await storage(page), {cookies: 0, cookie: '', localStorage: 0,
                                            sessionStorage: 0, indexedDB: [], caches: [],
                                            serviceWorkers: 0, usage: 0});
  } finally {
    await game.context.close();
  }
});

test('every loop waits through the one wait: clicks, keys, a press held 150 ms, a modal window', async () => {
  const game = await openGame('100 %');
  try {
    const {page} = game;
    const pegs = () => page.evaluate(() => window.folvane.UTF8ToString(window.folvane._loop_pegs()));
    await page.mouse.click(game.at(PEG(0)).x, game.at(PEG(0)).y);
    await page.keyboard.press('Digit2');
    await page.keyboard.press('Numpad2');
    await game.until('Pion B : bleu');
    assert.equal(await pegs(), '1200');

    // The press: painted, shown for a frame, held, released; a key pressed meanwhile is kept
    // and handled after it, as a window system keeps input while a program sleeps.
    const validate = game.at({x: VALIDER.left + 10, y: VALIDER.top + 10});
    await page.mouse.click(validate.x, validate.y);
    await page.keyboard.press('Digit4');
    await game.until('Pion D : rouge');
    let notes = await game.notes();
    const press = notes.indexOf('VALIDER enfoncé');
    assert.deepEqual([notes[press + 2], notes[press + 3]], ['VALIDER relâché', 'Pion D : rouge']);
    const held = Number(/^tenu (\d+) ms$/.exec(notes[press + 1])?.[1]);
    assert.ok(held >= 150, `the press was held ${notes[press + 1]}`);

    // The modal window, entered from the handler of a key, ended by a later click: the board
    // under it takes nothing meanwhile (the browser keeps the pointer from it, the program the
    // keys), and the handler goes on once the modal loop is done.
    await page.keyboard.press('KeyP');
    await game.until('à propos : ouverte');
    assert.equal(await page.locator('#about').evaluate((d) => d.open), true);
    await page.mouse.click(game.at(PEG(0)).x, game.at(PEG(0)).y, {force: true});
    await page.keyboard.press('Digit1');
    await game.until('plateau bloqué');
    await page.click('#close');
    await game.until('retour au gestionnaire');
    assert.equal(await pegs(), '1201');
    notes = await game.notes();
    assert.deepEqual(notes.slice(notes.indexOf('à propos : ouverte')),
                     ['à propos : ouverte', 'plateau bloqué', 'à propos : fermée',
                      'retour au gestionnaire']);
    assert.equal(await page.locator('#about').evaluate((d) => d.open), false);
    // Escape ends it too, from the keys alone.
    await page.keyboard.press('KeyP');
    await game.until('à propos : ouverte');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.folvane.loop.notes.filter(
        (n) => n === 'retour au gestionnaire').length === 2);

    // A wait started from a call of the page while the program waits is refused, and the
    // program goes on waiting where it was.
    const second = await page.evaluate(() => {
      try {
        window.folvane._loop_second_wait();
        return 'started';
      } catch (error) {
        return error.message;
      }
    });
    assert.equal(second, 'a second wait while the program waits');
    await page.keyboard.press('Digit3');
    await game.until('Pion C : rouge');
    const loop = await page.evaluate(() => ({waits: window.folvane.loop.waits,
                                             refused: window.folvane.loop.refused}));
    assert.equal(loop.refused, 1);
    assert.ok(loop.waits > 10, `${loop.waits} waits`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.context.close();
  }
});

test('the board is drawn on the screen\'s own pixels at 100 %, 150 % and 200 %, and on a phone', async () => {
  for (const screen of ['100 %', '150 %', '200 %', 'phone']) {
    const game = await openGame(screen);
    try {
      const {page, board} = game;
      const {deviceScaleFactor: scale, viewport} = SCREENS[screen];
      if (screen === 'phone') {
        const peg = game.at(PEG(1));
        await page.touchscreen.tap(peg.x, peg.y);
        await game.until('Pion B : rouge');
      }
      const canvas = await page.locator('#board').evaluate((c) => [c.width, c.height]);
      assert.deepEqual(canvas, [Math.round(320 * scale), Math.round(240 * scale)], screen);
      const shown = await screenshot(page, `board-${screen.replace(' %', '')}`);
      assert.deepEqual([shown.width, shown.height],
                       [Math.round(viewport.width * scale), Math.round(viewport.height * scale)]);
      const device = (x, y) => shown.at(Math.floor((board.x + x) * scale),
                                        Math.floor((board.y + y) * scale));
      assert.equal(device(PEG(0).x, PEG(0).y), YELLOW, screen);
      if (screen === 'phone') {
        assert.equal(device(PEG(1).x, PEG(1).y), RED, screen);
      }
      // The left edge of VALIDER, across: the face, then white, with no pixel between, as a
      // board drawn at a lower resolution and stretched would have.
      const y = Math.floor((board.y + VALIDER.top + VALIDER.height / 2) * scale);
      const edge = Math.round((board.x + VALIDER.left) * scale);
      const across = [-2, -1, 0, 1].map((dx) => shown.at(edge + dx, y));
      assert.deepEqual(across, [FACE, FACE, WHITE, WHITE], screen);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.context.close();
    }
  }
});

test('a screen reader finds the page\'s parts and the modal window, and axe-core finds nothing wrong', async () => {
  const game = await openGame('100 %');
  try {
    const {page} = game;
    const named = (tree) => tree.filter((n) => n.name && !['StaticText', 'InlineTextBox']
                                                             .includes(n.role))
                                .map((n) => `${n.role}: ${n.name}`);
    let tree = await accessibilityTree(page);
    assert.equal(tree[0].role, 'RootWebArea');
    assert.equal(tree[0].name, 'FOLVANE 1.3');
    assert.deepEqual(named(tree).slice(1), ['heading: FOLVANE 1.3',
                                            'image: Le plateau : quatre pions, VALIDER et À propos',
                                            'link: Règle du jeu']);
    await page.keyboard.press('Digit1');
    await game.until('Pion A : rouge');
    tree = await accessibilityTree(page);
    assert.ok(tree.some((n) => n.role === 'status'), 'no status');
    assert.ok(tree.some((n) => n.role === 'StaticText' && n.name === 'Pion A : rouge'));
    assert.deepEqual(await axeViolations(page), []);

    // Opened, the modal window is all there is, its button focused.
    await page.mouse.click(game.at(ABOUT).x, game.at(ABOUT).y);
    await game.until('à propos : ouverte');
    tree = await accessibilityTree(page);
    const dialog = tree.find((n) => n.role === 'dialog');
    assert.equal(dialog?.name, 'à propos de');
    assert.equal(dialog.modal, true);
    assert.deepEqual(tree.filter((n) => n.focused && n.role !== 'RootWebArea')
                         .map((n) => `${n.role}: ${n.name}`), ['button: Fermer']);
    assert.ok(!named(tree).includes('link: Règle du jeu'), 'the page under the modal window');
    assert.deepEqual(await axeViolations(page), []);
  } finally {
    await game.context.close();
  }
});
