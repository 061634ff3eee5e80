// Pictures the main window as the site's program first paints it, at each screen scale a player
// is likely to have, for the page to show before the program has started (site/shell.js):
//
//   node tools/web/shell.mjs SITE BARE_PAGE SHELL_JS
//
// SITE is the built site without its page; BARE_PAGE the page without the pictures (its line
// "<!-- shell -->" is where they go). The site is served from a copy with the bare page, opened in
// Debian's chromium at each scale, and the window's box (its caption, menu bar and client area,
// without the frame and shadow around it) taken from the screen once the program has started and
// painted. Writes SITE/shell-*.png and SITE/index.html, the bare page with shell.js and what it
// needs to build the window's frame around each picture as the program builds it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const lib = path.join(here, '../../tests/web/lib');
const {launch} = await import(path.join(lib, 'browser.mjs'));
const {serve} = await import(path.join(lib, 'server.mjs'));
const {decodePng, encodePng} = await import(path.join(lib, 'png.mjs'));

const [site, barePage, shellJs] = process.argv.slice(2);
// The screens' scales: desktops at 100 %, 125 %, 150 %, 175 %, 200 %; phones at 2, 2.625, 3.
const SCALES = [1, 1.25, 1.5, 1.75, 2, 2.625, 3];
const MARKER = '<!-- shell -->';

// The window's box (width x height at left, top of the screen) as the colour most of it has and
// the pieces of it that are not all that colour, all of them side by side in one picture, the
// sheet. The page shows the box in its colour with each piece over it: what it holds of the
// screen's pixels while the program starts is then a fraction of the box, in a few dozen pieces.
// The box is seen in squares of a few of the screen's pixels, plain (all of its colour) or not;
// a rectangle holding the squares that are not plain, shrunk to them, is one piece where they
// fill most of it, else it is cut in two along a row or column of plain squares, else the band of
// squares along one of its sides (a frame's line) is a piece of its own and the rest is cut, else
// it is cut in halves. Then two pieces are taken together where the rectangle around both holds
// little more: each piece drawn costs the page more than a few of its pixels.
// Every corner falls on the page's grid (`unit` pixels of the screen): shown pixel for pixel at
// any scale. Each piece [x, y, width, height, where it lies in the sheet: x, y], in the
// screen's pixels.
function pieces(screen, left, top, width, height, unit) {
  const at = (x, y) => screen.at(left + x, top + y);
  const counts = new Map();
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      counts.set(at(x, y), (counts.get(at(x, y)) ?? 0) + 1);
    }
  }
  const face = [...counts].reduce((a, b) => (b[1] > a[1] ? b : a))[0];
  const cell = unit * Math.ceil(4 / unit);
  const [columns, rows] = [Math.ceil(width / cell), Math.ceil(height / cell)];
  // sums[y][x]: the squares not plain above and left of (x, y)
  const sums = Array.from({length: rows + 1}, () => new Array(columns + 1).fill(0));
  for (let cy = 0; cy < rows; ++cy) {
    for (let cx = 0; cx < columns; ++cx) {
      let busy = 0;
      for (let y = cy * cell; y < Math.min(height, (cy + 1) * cell) && !busy; ++y) {
        for (let x = cx * cell; x < Math.min(width, (cx + 1) * cell); ++x) {
          if (at(x, y) !== face) {
            busy = 1;
            break;
          }
        }
      }
      sums[cy + 1][cx + 1] = busy + sums[cy][cx + 1] + sums[cy + 1][cx] - sums[cy][cx];
    }
  }
  const busy = (r) => sums[r.y1][r.x1] - sums[r.y0][r.x1] - sums[r.y1][r.x0] + sums[r.y0][r.x0];
  const area = (r) => (r ? (r.x1 - r.x0) * (r.y1 - r.y0) : 0);
  const shrunk = (r) => {
    if (r.x0 >= r.x1 || r.y0 >= r.y1 || busy(r) === 0) {
      return null;
    }
    const t = {...r};
    while (busy({...t, x1: t.x0 + 1}) === 0) ++t.x0;
    while (busy({...t, x0: t.x1 - 1}) === 0) --t.x1;
    while (busy({...t, y1: t.y0 + 1}) === 0) ++t.y0;
    while (busy({...t, y0: t.y1 - 1}) === 0) --t.y1;
    return t;
  };
  const found = [];
  const cut = (whole) => {
    const r = shrunk(whole);
    if (!r) {
      return;
    }
    if (busy(r) >= 0.7 * area(r)) {
      found.push(r);
      return;
    }
    // Where a row or a column of it is all plain, in two there.
    for (let x = r.x0 + 1; x < r.x1 - 1; ++x) {
      if (busy({...r, x0: x, x1: x + 1}) === 0) {
        cut({...r, x1: x});
        cut({...r, x0: x + 1});
        return;
      }
    }
    for (let y = r.y0 + 1; y < r.y1 - 1; ++y) {
      if (busy({...r, y0: y, y1: y + 1}) === 0) {
        cut({...r, y1: y});
        cut({...r, y0: y + 1});
        return;
      }
    }
    // Else the rows or columns along one of its sides that are mostly not plain (a frame's
    // line), the widest of those bands, as a piece of their own.
    // part(a, b): its rows or columns a to b, counted from that side.
    const sides = [
      (a, b) => ({...r, y0: r.y0 + a, y1: r.y0 + b}),
      (a, b) => ({...r, y0: r.y1 - b, y1: r.y1 - a}),
      (a, b) => ({...r, x0: r.x0 + a, x1: r.x0 + b}),
      (a, b) => ({...r, x0: r.x1 - b, x1: r.x1 - a}),
    ];
    const depth = [r.y1 - r.y0, r.y1 - r.y0, r.x1 - r.x0, r.x1 - r.x0];
    let best = null;
    sides.forEach((part, side) => {
      let n = 0;
      while (n < depth[side] - 1 && busy(part(n, n + 1)) >= 0.5 * area(part(n, n + 1))) {
        ++n;
      }
      if (n > 0 && (!best || area(part(0, n)) > area(best.band))) {
        best = {band: part(0, n), rest: part(n, depth[side])};
      }
    });
    if (!best) {
      // Else in two halves, across its longer side.
      if (area(r) <= 16) {
        found.push(r);
      } else if (r.x1 - r.x0 >= r.y1 - r.y0) {
        const x = (r.x0 + r.x1) >> 1;
        cut({...r, x1: x});
        cut({...r, x0: x});
      } else {
        const y = (r.y0 + r.y1) >> 1;
        cut({...r, y1: y});
        cut({...r, y0: y});
      }
      return;
    }
    found.push(shrunk(best.band));
    cut(best.rest);
  };
  cut({x0: 0, y0: 0, x1: columns, y1: rows});
  // Two pieces taken together where the rectangle around both holds little more than they do.
  const union = (a, b) => ({x0: Math.min(a.x0, b.x0), y0: Math.min(a.y0, b.y0),
                            x1: Math.max(a.x1, b.x1), y1: Math.max(a.y1, b.y1)});
  for (;;) {
    let best = null;
    for (let i = 0; i < found.length; ++i) {
      for (let j = i + 1; j < found.length; ++j) {
        const both = union(found[i], found[j]);
        const more = area(both) - area(found[i]) - area(found[j]);
        const allowed = Math.max(16, (area(found[i]) + area(found[j])) / 4);
        if (more <= allowed && (!best || more < best.more)) {
          best = {i, j, both, more};
        }
      }
    }
    if (!best) {
      break;
    }
    found.splice(best.j, 1);
    found[best.i] = best.both;
  }
  // Pieces at most a quarter of the box wide and high, which fit side by side in the sheet.
  const [widest, tallest] = [Math.ceil(columns / 4), Math.ceil(rows / 4)];
  const list = [];
  for (const r of found) {
    for (let y0 = r.y0; y0 < r.y1; y0 += tallest) {
      for (let x0 = r.x0; x0 < r.x1; x0 += widest) {
        const [x, y] = [x0 * cell, y0 * cell];
        list.push({x, y, w: Math.min(width, Math.min(r.x1, x0 + widest) * cell) - x,
                   h: Math.min(height, Math.min(r.y1, y0 + tallest) * cell) - y});
      }
    }
  }
  // Into the sheet, as wide as the box: tallest first, each where it lies highest on those
  // already there.
  const slots = Math.ceil(width / unit);
  const sheetWidth = slots * unit;
  const skyline = new Array(slots).fill(0);
  let sheetHeight = 1;
  for (const p of [...list].sort((a, b) => b.h - a.h || a.y - b.y || a.x - b.x)) {
    const w = Math.ceil(p.w / unit);
    let best = 0;
    let bestTop = Infinity;
    for (let s = 0; s + w <= slots; ++s) {
      const t = Math.max(...skyline.slice(s, s + w));
      if (t < bestTop) {
        [best, bestTop] = [s, t];
      }
    }
    [p.sx, p.sy] = [best * unit, bestTop];
    skyline.fill(bestTop + Math.ceil(p.h / unit) * unit, best, best + w);
    sheetHeight = Math.max(sheetHeight, ...skyline);
  }
  const rgb = Buffer.alloc(sheetWidth * sheetHeight * 3);
  for (const p of list) {
    for (let y = 0; y < p.h; ++y) {
      for (let x = 0; x < p.w; ++x) {
        const c = at(p.x + x, p.y + y);
        const o = ((p.sy + y) * sheetWidth + p.sx + x) * 3;
        [rgb[o], rgb[o + 1], rgb[o + 2]] = [c >> 16, (c >> 8) & 0xff, c & 0xff];
      }
    }
  }
  return {face: '#' + face.toString(16).padStart(6, '0'), size: [sheetWidth, sheetHeight],
          sheet: encodePng(sheetWidth, sheetHeight, rgb),
          pieces: list.map((p) => [p.x, p.y, p.w, p.h, p.sx, p.sy])};
}

const bare = fs.readFileSync(barePage, 'utf8');
if (!bare.includes(MARKER)) {
  throw new Error(`${barePage}: no line ${MARKER}`);
}
const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'folvane-shell-'));
const browser = await launch();
let server;
const shots = {};
try {
  fs.cpSync(site, copy, {recursive: true, filter: (f) => !/\/shell-[^/]*\.png$/.test(f)});
  fs.writeFileSync(path.join(copy, 'index.html'), bare.replace(MARKER, ''));
  server = await serve(copy);
  for (const scale of SCALES) {
    const context = await browser.browser.newContext({viewport: {width: 800, height: 600},
                                                      deviceScaleFactor: scale, locale: 'fr-FR'});
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      await page.goto(server.url);
      await page.waitForFunction(() => performance.getEntriesByName('folvane-started').length,
                                 null, {timeout: 30000});
      // Twice the next frame: what was painted is on the screen.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(
          () => requestAnimationFrame(resolve))));
      const box = await page.evaluate(() => {
        const web = window.folvane.web;
        const win = Object.values(web.objects).find((o) => o.kind === 'window' && o.shown);
        return {left: parseFloat(win.el.style.left), top: parseFloat(win.el.style.top),
                width: parseFloat(win.el.style.width), height: parseFloat(win.el.style.height),
                outerWidth: win.outer.w, outerHeight: win.outer.h, grid: web.grid(),
                shadow: win.el.style.boxShadow};
      });
      if (errors.length) {
        throw new Error(`at ${scale}: ${errors.join('; ')}`);
      }
      // The window's box in the screen's own pixels, cut from the whole screen; its frame and
      // shadow are drawn by the page around it as the program draws them.
      const device = (v) => Math.round(v * scale);
      const screen = decodePng(await page.screenshot({animations: 'disabled', caret: 'initial'}));
      const file = `shell-${Math.round(scale * 1000)}.png`;
      // With a few pixels of the screen around the box, on the page's grid: the box's right and
      // bottom edges need not fall between two of the screen's pixels, and its frame line and
      // shadow blend there with what is in it; taken from the screen as they are, they are shown
      // as they are.
      const unit = Math.round(box.grid * scale);
      const margin = box.grid * Math.ceil(2 / box.grid);
      const m = Math.round(margin * scale);
      const size = (v) => Math.ceil((device(v) + 2 * m) / unit) * unit;
      const cut = pieces(screen, device(box.left) - m, device(box.top) - m, size(box.width),
                         size(box.height), unit);
      fs.writeFileSync(path.join(site, file), cut.sheet);
      shots[String(scale)] = {file, width: box.width, height: box.height, shadow: box.shadow,
                              margin, face: cut.face, sheet: cut.size, pieces: cut.pieces,
                              outerWidth: box.outerWidth, outerHeight: box.outerHeight,
                              grid: box.grid};
    } finally {
      await context.close();
    }
  }
} finally {
  await server?.close();
  await browser.close();
  fs.rmSync(copy, {recursive: true, force: true});
}
const script = fs.readFileSync(shellJs, 'utf8').replace('SHOTS', JSON.stringify(shots));
fs.writeFileSync(path.join(site, 'index.html'),
                 bare.replace(MARKER, `<script>\n${script.trimEnd()}\n</script>`));
