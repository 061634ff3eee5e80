// The server of the tests and of `make serve-web` gives the files of its folder, each with its
// type, and nothing beside it: not through an encoded "..", not through a link leading out.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {serve} from './lib/server.mjs';

// A GET of a raw path, as a client that does not tidy it sends it: [status, type].
function get(url, raw) {
  return new Promise((resolve, reject) => {
    const {hostname, port} = new URL(url);
    http.get({hostname, port, path: raw}, (response) => {
      response.resume();
      response.on('end', () => resolve([response.statusCode, response.headers['content-type']]));
    }).on('error', reject);
  });
}

test('the files of the folder and nothing else, each answered and logged', async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'folvane-server-'));
  const server = {close: async () => {}};
  try {
    const site = path.join(top, 'site');
    fs.mkdirSync(path.join(site, 'fonts'), {recursive: true});
    fs.writeFileSync(path.join(site, 'index.html'), '<!DOCTYPE html>');
    fs.writeFileSync(path.join(site, 'game.wasm'), '\0asm');
    fs.writeFileSync(path.join(site, 'fonts', 'a b.woff2'), 'wOF2');
    fs.writeFileSync(path.join(top, 'secret'), 'beside the folder');
    fs.symlinkSync(path.join(top, 'secret'), path.join(site, 'out'));
    Object.assign(server, await serve(site));
    const cases = [
      ['/', 200, 'text/html; charset=utf-8'],
      ['/game.wasm', 200, 'application/wasm'],
      ['/fonts/a%20b.woff2', 200, 'font/woff2'],
      ['/..%2fsecret', 403, undefined],
      ['/fonts/..%2f..%2fsecret', 403, undefined],
      ['/out', 403, undefined],
      ['/missing.js', 404, undefined],
    ];
    for (const [raw, status, type] of cases) {
      assert.deepEqual(await get(server.url, raw), [status, type], raw);
    }
    assert.deepEqual(server.log.map((e) => [e.url, e.status, e.path]),
                     cases.map(([raw, status]) => [raw, status, status === 200
                       ? {'/': 'index.html', '/game.wasm': 'game.wasm',
                          '/fonts/a%20b.woff2': 'fonts/a b.woff2'}[raw] : null]));
  } finally {
    await server.close();
    fs.rmSync(top, {recursive: true, force: true});
  }
});
