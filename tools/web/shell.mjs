// Pictures the main window as the site's program first paints it, at each screen scale a player
// is likely to have, for the page to show before the program has started (site/shell.js):
//
//   node tools/web/shell.mjs SITE BARE_PAGE SHELL_JS
//
// SITE is the built site without its page; BARE_PAGE the page without the pictures (its line
// "<!-- shell -->" is where they go). The site is served from a copy with the bare page, opened in
// Debian's chromium at each scale, and the window's box (with the page around it that its shadow
// falls on) taken from the screen once the program has started and painted. Writes SITE/shell-*.png
// and SITE/index.html, the bare page with shell.js and what it needs to place each picture.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const lib = path.join(here, '../../tests/web/lib');
const {launch} = await import(path.join(lib, 'browser.mjs'));
const {serve} = await import(path.join(lib, 'server.mjs'));
const {decodePng} = await import(path.join(lib, 'png.mjs'));

const [site, barePage, shellJs] = process.argv.slice(2);
// The screens' scales: desktops at 100 %, 125 %, 150 %, 175 %, 200 %; phones at 2, 2.625, 3.
const SCALES = [1, 1.25, 1.5, 1.75, 2, 2.625, 3];
const MARGIN = 16; // as in shell.js: a whole number of the screen's pixels at each scale above
const MARKER = '<!-- shell -->';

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
                outerWidth: win.outer.w, outerHeight: win.outer.h, grid: web.grid()};
      });
      if (errors.length) {
        throw new Error(`at ${scale}: ${errors.join('; ')}`);
      }
      // The box in the screen's own pixels, cut from the whole screen: shown pixel for pixel.
      const device = (v) => Math.round(v * scale);
      const [left, top] = [device(box.left - MARGIN), device(box.top - MARGIN)];
      const [width, height] = [device(box.width + 2 * MARGIN), device(box.height + 2 * MARGIN)];
      const png = decodePng(await page.screenshot({animations: 'disabled', caret: 'initial'}))
                      .crop(left, top, width, height);
      const file = `shell-${Math.round(scale * 1000)}.png`;
      fs.writeFileSync(path.join(site, file), png);
      shots[String(scale)] = {file, width: width / scale, height: height / scale,
                              windowWidth: box.width, outerWidth: box.outerWidth,
                              outerHeight: box.outerHeight, grid: box.grid};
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
