// The window tests (tests/windows, the same sources as on Qt and under Wine) on the web back end,
// in chromium: the test program (build-web/test-site/windows.*) runs in a page at 100 %, and its
// tests of the scale again at 150 % and 200 %. What it asks of the browser through its seam
// (tests/seam/web) is done here as a player's input and the screen reach a page: the mouse, the
// wheel and the keys through the browser's input, the screen's pixels from its screenshots, another
// screen's scale by emulating it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {SCREENS, launch} from './lib/browser.mjs';
import {decodePng} from './lib/png.mjs';
import {serve} from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = process.env.FOLVANE_WEB_BUILD ?? path.join(here, '../../build-web');
// The long random game is shorter here than on the back end that shows nothing: each of its
// events takes a screenshot.
const MONKEY_EVENTS = process.env.MONKEY_EVENTS ?? '300';
// A run that never ends fails within minutes, not after CTest's limit.
const LIMIT = 8 * 60 * 1000;

let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(build, 'test-site/windows.wasm')),
            `no window tests in ${build}/test-site: make web`);
  server = await serve(build);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// What the seam asks of the browser, done for one page: input in order (a posted click is sent
// after those before it, and the program goes on meanwhile), screenshots, the screen's scale.
function driver(page, screen) {
  let inputs = Promise.resolve();
  let session = null;
  let moved = 0; // the scale of the screen the page was moved to, if it was
  let shots = 0;
  const metrics = (ratio) => ({width: SCREENS[screen].viewport.width,
                               height: SCREENS[screen].viewport.height, deviceScaleFactor: ratio,
                               mobile: false});
  const input = (act) => {
    inputs = inputs.then(act);
    return inputs;
  };
  return async (request) => {
    switch (request.op) {
    case 'click': {
      const click = () => (request.count === 2
        ? page.mouse.dblclick(request.x, request.y, {button: request.button})
        : page.mouse.click(request.x, request.y, {button: request.button}));
      const done = input(click);
      if (request.post) {
        return null;
      }
      return done.then(() => null);
    }
    case 'sync':
      // What was posted is delivered before the program handles its events.
      await inputs;
      return null;
    case 'move':
      return input(() => page.mouse.move(request.x, request.y)).then(() => null);
    case 'wheel':
      return input(async () => {
        await page.mouse.move(request.x, request.y);
        await page.mouse.wheel(0, request.dy);
      }).then(() => null);
    case 'key':
      return input(async () => {
        // The keypad's digits as a keyboard with Num Lock on gives them.
        const keypad = /^(.*\+)?Numpad([0-9])$/.exec(request.key);
        if (!keypad) {
          return page.keyboard.press(request.key);
        }
        session ??= await page.context().newCDPSession(page);
        const key = {key: keypad[2], code: `Numpad${keypad[2]}`, location: 3,
                     windowsVirtualKeyCode: 0x60 + Number(keypad[2])};
        await session.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key, text: keypad[2]});
        await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
      }).then(() => null);
    case 'shot': {
      // The screen from the page's corner at its own pixels, then the part asked for: a clip of
      // its own would start between two of the screen's pixels at 150 %. A screenshot takes the
      // page off the scale the tests put it on (another screen's): it is put back at once.
      await inputs;
      const {clip, ratio} = request;
      const corner = {x: 0, y: 0, width: Math.ceil(clip.x + clip.width) + 1,
                      height: Math.ceil(clip.y + clip.height) + 1};
      let png;
      if (moved) {
        const shot = await session.send('Page.captureScreenshot',
                                        {format: 'png', clip: {...corner, scale: 1}});
        await session.send('Emulation.setDeviceMetricsOverride', metrics(moved));
        png = Buffer.from(shot.data, 'base64');
      } else {
        png = await page.screenshot({clip: corner, scale: 'device'});
      }
      const image = decodePng(png);
      if (process.env.FOLVANE_WINDOWS_SHOTS) {
        fs.writeFileSync(path.join(process.env.FOLVANE_WINDOWS_SHOTS,
                                   `${screen.replace(/\W/g, '')}-${++shots}.png`), png);
      }
      const left = Math.round(clip.x * ratio);
      const top = Math.round(clip.y * ratio);
      const width = Math.round(clip.width * ratio);
      const height = Math.round(clip.height * ratio);
      const rgba = Buffer.alloc(width * height * 4);
      for (let y = 0, i = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x, ++i) {
          const inside = left + x < image.width && top + y < image.height;
          const p = inside ? image.at(left + x, top + y) : 0;
          rgba[4 * i] = (p >> 16) & 255;
          rgba[4 * i + 1] = (p >> 8) & 255;
          rgba[4 * i + 2] = p & 255;
          rgba[4 * i + 3] = 255;
        }
      }
      return {width, height, data: rgba.toString('base64')};
    }
    case 'scale': {
      session ??= await page.context().newCDPSession(page);
      moved = request.ratio;
      await session.send('Emulation.setDeviceMetricsOverride', metrics(moved));
      // What a move to that screen tells the page (the emulation itself tells it nothing).
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      return null;
    }
    default:
      throw new Error(`the seam asked for ${request.op}`);
    }
  };
}

// The test program in a page of a screen, with its arguments: its output, and whether it passed.
async function run(screen, args) {
  const context = await browser.browser.newContext({...SCREENS[screen], locale: 'fr-FR'});
  const page = await context.newPage();
  const output = [];
  page.on('console', (m) => output.push(m.text()));
  page.on('pageerror', (e) => output.push(`page error: ${e}`));
  await page.exposeFunction('folvaneSeam', driver(page, screen));
  const query = new URLSearchParams();
  for (const a of args) {
    query.append('arg', a);
  }
  query.append('env', `MONKEY_EVENTS=${MONKEY_EVENTS}`);
  try {
    await page.goto(`${server.url}test-site/windows.html?${query}`);
    const done = await page.waitForFunction(() => window.folvaneTestsDone, null,
                                            {timeout: LIMIT, polling: 250});
    return {...(await done.jsonValue()), output: output.join('\n')};
  } catch (error) {
    return {failed: 1, output: `${output.join('\n')}\n${error}`};
  } finally {
    await context.close();
  }
}

// The window tests that apply to a page: all of them at 100 %, those of the scale at 150 % and
// 200 % (as on Qt's scaled desktops).
// FOLVANE_WINDOWS_FILTER runs others (a GoogleTest filter), at every scale.
const only = process.env.FOLVANE_WINDOWS_FILTER;
const RUNS = [
  {screen: '100 %', args: only ? [`--gtest_filter=${only}`] : []},
  {screen: '150 %', args: [`--gtest_filter=${only ?? 'Scale.*'}`]},
  {screen: '200 %', args: [`--gtest_filter=${only ?? 'Scale.*'}`]},
];

test('the window tests pass on the web back end', {concurrency: true}, async (t) => {
  await Promise.all(RUNS.map(({screen, args}) => t.test(`at ${screen}`, async () => {
      const result = await run(screen, args);
      if (process.env.FOLVANE_WINDOWS_LOG) {
        fs.writeFileSync(`${process.env.FOLVANE_WINDOWS_LOG}-${screen.replace(/\W/g, '')}.log`,
                         result.output);
      }
      assert.equal(result.failed, 0, result.output);
      assert.match(result.output, /\[ {2}PASSED {2}\] \d+ tests?/);
  })));
});
