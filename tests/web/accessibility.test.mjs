// What a screen reader finds in the game's page, against the expectations of tests/accessibility
// (main.tree, about.tree, game.table), read and compared by their one parser (expectations.cpp,
// under node): chromium's accessibility tree (DevTools' Accessibility.getFullAXTree) is walked
// window by window and written down as the files write objects, row after row of the table as its
// keys are pressed and its reader presses; and axe-core finds no serious or critical fault in
// either window. A window under a modal one is inert: chromium gives a screen reader nothing of
// it, which is how a page says unavailable; its objects are then read from the page's own
// elements and written unavailable.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {axeViolations, launch} from './lib/browser.mjs';
import {serve} from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = process.env.FOLVANE_WEB_BUILD ?? path.join(here, '../../build-web');
const checker = path.join(build, 'tests/web/expectations.js');
const SEED = Date.UTC(2026, 11, 17, 0, 1, 58);

const ROLES = {application: 'client', dialog: 'dialog', alertdialog: 'dialog', button: 'push button',
               link: 'link', StaticText: 'static text', image: 'graphic', img: 'graphic',
               listbox: 'list', option: 'list item', menuitem: 'menu item'};
const ACTS = new Set(['push button', 'link', 'menu item']);

let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(checker), `no ${checker}: make web`);
  server = await serve(path.join(build, 'site'));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const quote = (text) => `"${String(text).replace(/\\/g, '\\\\').replace(/"/g, '\\"')
    .replace(/\n/g, '\\n').replace(/\t/g, '\\t')}"`;
function written(o) {
  let line = `${o.role} ${quote(o.name)}`;
  if (o.states.size) {
    line += ` states ${[...o.states].join(',')}`;
  }
  if (o.action) {
    line += ` action ${quote(o.action)}`;
  }
  if (o.description) {
    line += ` description ${quote(o.description)}`;
  }
  return o.box ? `${line} at ${o.box.join(',')}` : line;
}

// xdotool's key names, as the table writes them, for chromium's keyboard.
function keyOf(name) {
  const parts = name.split('+');
  const key = parts.pop();
  const mods = parts.map((m) => ({alt: 'Alt', ctrl: 'Control', shift: 'Shift'}[m]));
  const base = /^[0-9]$/.test(key) ? `Digit${key}`
    : /^[a-z]$/.test(key) ? `Key${key.toUpperCase()}`
    : {Return: 'Enter', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
       Prior: 'PageUp', Next: 'PageDown'}[key] ?? key;
  return [...mods, base].join('+');
}

// The objects of every window that shows, depth first: [{depth, window, role, name, states,
// action, description, box, node (the element's DOM node), element}].
async function objects(page, session) {
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const found = [];
  const prop = (n, name) => n.properties?.find((p) => p.name === name)?.value.value;
  const boxOf = async (backendNodeId) => {
    const {object} = await session.send('DOM.resolveNode', {backendNodeId});
    const {result} = await session.send('Runtime.callFunctionOn', {
      objectId: object.objectId, returnByValue: true,
      functionDeclaration: `function () {
        const el = this.nodeType === 1 ? this : this.parentElement;
        const win = el.closest('.fv-window');
        const client = win && win.querySelector('.fv-client').getBoundingClientRect();
        const r = el.closest('.fv-window') === el ? client : el.getBoundingClientRect();
        // A row is shown where the list's rows are, inside its frame.
        const list = el.closest('[role=listbox]');
        const shown = list && list.querySelector('.fv-rows').getBoundingClientRect();
        return {box: [r.left - client.left, r.top - client.top, r.width, r.height].map(Math.round),
                id: el.id, offscreen: !!shown && el !== list && (r.bottom <= shown.top || r.top >= shown.bottom),
                active: list ? list.getAttribute('aria-activedescendant') : null,
                inMenu: !!el.closest('.fv-bar,.fv-drop,.fv-live')};
      }`});
    return result.value;
  };
  let focusedList = null;
  const walk = async (n, depth, window) => {
    const role = ROLES[n.role?.value];
    let here = depth;
    if (!n.ignored && role) {
      const where = await boxOf(n.backendDOMNodeId);
      const states = new Set();
      if (prop(n, 'focusable')) states.add('focusable');
      if (prop(n, 'focused')) states.add('focused');
      if (prop(n, 'disabled')) states.add('unavailable');
      if (prop(n, 'modal')) states.add('modal');
      if (role === 'list item') states.add('selectable');
      if (prop(n, 'selected')) states.add('selected');
      if (where.offscreen) states.add('offscreen');
      const o = {depth, window: window ?? n, role, name: n.name?.value ?? '', states,
                 description: n.description?.value ?? '', box: where.box, node: n.backendDOMNodeId,
                 id: where.id, menu: where.inMenu,
                 action: ACTS.has(role) && !states.has('unavailable') ? 'Appuyer' : ''};
      if (role === 'list' && states.has('focused')) {
        focusedList = where.active;
      }
      found.push(o);
      here = depth + 1;
      window = window ?? n;
      if (role !== 'client' && role !== 'dialog' && role !== 'list') {
        return;
      }
    }
    for (const child of n.childIds ?? []) {
      await walk(byId.get(child), here, window);
    }
  };
  for (const n of nodes) {
    if (!n.ignored && ['application', 'dialog', 'alertdialog'].includes(n.role?.value)) {
      await walk(n, 0, null);
    }
  }
  // The list's current row has the reader's focus while the list has it.
  for (const o of found) {
    if (o.role === 'list item' && focusedList && o.id === focusedList) {
      o.states.add('focused');
    }
  }
  // The windows under a modal one, inert, from the page's own elements.
  const inert = await page.evaluate((roles) => {
    const out = [];
    document.querySelectorAll('.fv-window').forEach((win, w) => {
      if (win.hidden || !win.inert) {
        return;
      }
      const client = win.querySelector('.fv-client').getBoundingClientRect();
      const each = (el, depth) => {
        const role = roles[el.getAttribute('role')] ?? (el.matches('span.fv-node') ? 'static text' : null);
        if (!role) {
          return;
        }
        const r = el === win ? client
          : (role === 'list' ? el.parentElement : el).getBoundingClientRect();
        el.dataset.inertKey = `${w}-${out.length}`;
        const states = ['unavailable'];
        if (role === 'list item') {
          states.push('selectable', ...(el.getAttribute('aria-selected') === 'true' ? ['selected'] : []));
        }
        out.push({depth, role, name: el.getAttribute('aria-label') ?? el.textContent, states,
                  key: el.dataset.inertKey, menu: !!el.closest('.fv-bar,.fv-drop'),
                  box: [r.left - client.left, r.top - client.top, r.width, r.height].map(Math.round)});
      };
      each(win, 0);
      win.querySelectorAll('[role],span.fv-node').forEach((el) => {
        // The menus' items are there closed too, as a menu bar's items are.
        if (el !== win && (!el.closest('[hidden]') || el.closest('.fv-drop'))) {
          each(el, el.getAttribute('role') === 'option' ? 2 : 1);
        }
      });
    });
    return out;
  }, ROLES);
  for (const o of inert) {
    found.push({...o, states: new Set(o.states), action: '', description: ''});
  }
  return found;
}

test('a screen reader finds in chromium what tests/accessibility says, row by row of the game', async () => {
  const rows = JSON.parse(execFileSync('node', [checker, 'rows', 'game.table'], {encoding: 'utf8'}));
  const seen = await browser.open(server.url, '100 %', {time: SEED});
  const {page, context} = seen;
  const session = await context.newCDPSession(page);
  await session.send('Accessibility.enable');
  await session.send('DOM.enable');
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'folvane-reader-'));
  const transcript = [];
  try {
    await page.getByRole('button', {name: 'Pion A : jaune'}).waitFor({state: 'attached'});
    // What the page tells as it goes: rows taken away, the live region speaking.
    await page.evaluate(() => {
      window.told = {removed: 0, said: 0};
      new MutationObserver((records) => {
        for (const r of records) {
          if (r.target.closest?.('.fv-live')) {
            window.told.said += 1;
          }
          r.removedNodes.forEach((n) => {
            window.told.removed += n.getAttribute?.('role') === 'option' ? 1 : 0;
          });
        }
      }).observe(document.body, {subtree: true, childList: true, characterData: true});
    });
    // Settled: nothing changed in the page for a while.
    const settle = () => page.evaluate(() => new Promise((resolve) => {
      let timer = setTimeout(done, 250);
      const watch = new MutationObserver(() => {
        clearTimeout(timer);
        timer = setTimeout(done, 250);
      });
      function done() {
        watch.disconnect();
        resolve();
      }
      watch.observe(document.body, {subtree: true, childList: true, attributes: true,
                                    characterData: true});
    }));

    // The windows as a game starts, and the about window open, against their outlines.
    const outline = async (file, window) => {
      transcript.push(`outline ${file}`);
      for (const o of (await objects(page, session)).filter((x) => x.role !== 'menu item' &&
                                                                    x.window?.role?.value === window)) {
        transcript.push(`walk ${o.depth} ${written(o)}`);
      }
    };
    await outline('main.tree', 'application');
    assert.deepEqual(await axeViolations(page).then((v) => v.filter(
        (x) => ['serious', 'critical'].includes(x.impact))), [], 'the main window');

    const held = {};
    let before = await objects(page, session);
    let told = await page.evaluate(() => ({...window.told}));
    const focusOf = (all) => all.find((o) => o.states.has('focused') && o.role === 'list item') ??
                             all.find((o) => o.states.has('focused'));
    for (const [i, row] of rows.entries()) {
      for (const key of row.keys) {
        await page.keyboard.press(keyOf(key));
      }
      let answer = '';
      if (row.do === 'press') {
        const [role, name] = /^(.*?) "(.*)"/.exec(row.object).slice(1);
        const target = row.label ? held[row.label]
          : before.find((o) => o.role === role && o.name === name && !o.menu) ??
            before.find((o) => o.role === role && o.name === name);
        // Refused where chromium offers no action: an inert, hidden or unavailable element;
        // pressed all the same, as a careless reader would, and nothing must run.
        const now = await objects(page, session);
        const live = target && now.find((o) => (o.node && o.node === target.node) ||
                                                (o.key && o.key === target.key));
        answer = live && !live.states.has('unavailable') && live.action ? 'done' : 'refused';
        if (target?.node) {
          const {object} = await session.send('DOM.resolveNode', {backendNodeId: target.node})
              .catch(() => ({object: null}));
          if (object) {
            await session.send('Runtime.callFunctionOn', {objectId: object.objectId,
              functionDeclaration: 'function () { (this.nodeType === 1 ? this : this.parentElement).click(); }'});
          }
        } else if (target?.key) {
          await page.evaluate((k) => document.querySelector(`[data-inert-key="${k}"]`)?.click(),
                              target.key);
        }
      }
      if (row.keys.length || row.do === 'press') {
        await settle();
      }
      const all = await objects(page, session);
      if (row.do === 'hold') {
        const [role, name] = /^(.*?) "(.*)"/.exec(row.object).slice(1);
        held[row.label] = all.find((o) => o.role === role && o.name === name);
      }
      transcript.push(`row ${i}`);
      if (answer) {
        transcript.push(`answer ${answer}`);
      }
      if (row.keys.length || row.do === 'press') {
        const was = focusOf(before);
        const is = focusOf(all);
        const now = await page.evaluate(() => ({...window.told}));
        if (is && (!was || was.node !== is.node || was.id !== is.id)) {
          transcript.push(`heard focus ${written(is)}`);
        } else if (is && was.name !== is.name) {
          transcript.push(`heard namechange ${written(is)}`);
        }
        if (is && now.said > told.said) {
          transcript.push(`heard focus ${written(is)}`);
        }
        const dialog = all.find((o) => o.role === 'dialog' && o.depth === 0);
        if (dialog && !before.some((o) => o.role === 'dialog' && o.name === dialog.name)) {
          transcript.push(`heard dialogstart ${written(dialog)}`);
          await outline('about.tree', 'dialog');
          assert.deepEqual(await axeViolations(page).then((v) => v.filter(
              (x) => ['serious', 'critical'].includes(x.impact))), [], 'the about window');
        }
        if (now.removed > told.removed) {
          transcript.push('heard destroy');
        }
        told = now;
        before = all;
      }
      for (const o of all) {
        transcript.push(`seen ${written(o)}`);
      }
    }
    const file = path.join(top, 'transcript');
    fs.writeFileSync(file, `${transcript.join('\n')}\n`);
    let faults = '';
    try {
      execFileSync('node', [checker, 'check', file], {encoding: 'utf8'});
    } catch (error) {
      faults = error.stdout || String(error);
    }
    assert.equal(faults, '');
    assert.deepEqual(seen.errors, []);
  } finally {
    await context.close();
    fs.rmSync(top, {recursive: true, force: true});
  }
});
