// A static server of one folder, on 127.0.0.1 at a port the system picks: what a page of the site
// loads, and nothing else. Every request is logged with the answer it got, so that a test can say
// that none went outside the folder and that all were answered.
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

export const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm', // for the browser to compile it while it loads
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
  '.ico': 'image/x-icon',
  '.pdf': 'application/pdf',
};

// serve(FOLDER) -> {url, log, close}: log holds {method, url, path, status, type} for each
// request, path the file's name from the folder (null when the request named none inside it);
// onRequest, when given, is told of each one once it is answered.
export async function serve(folder, {host = '127.0.0.1', port = 0, onRequest = null} = {}) {
  const root = await fs.realpath(folder);
  const log = [];
  const server = http.createServer(async (request, response) => {
    const entry = {method: request.method, url: request.url, path: null, status: 0, type: null};
    log.push(entry);
    const answer = (status, headers = {}, body = undefined) => {
      entry.status = status;
      entry.type = headers['Content-Type'] ?? null;
      response.writeHead(status, {'Cache-Control': 'no-store', ...headers});
      response.end(request.method === 'HEAD' ? undefined : body);
      onRequest?.(entry);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      return answer(405, {Allow: 'GET, HEAD'});
    }
    let name;
    try {
      name = decodeURIComponent(new URL(`http://host${request.url}`).pathname);
    } catch {
      return answer(400);
    }
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    try {
      const file = await fs.realpath(path.join(root, name));
      const inside = path.relative(root, file);
      if (inside.startsWith('..') || path.isAbsolute(inside)) {
        return answer(403);
      }
      const body = await fs.readFile(file);
      entry.path = inside.split(path.sep).join('/');
      const type = TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
      return answer(200, {'Content-Type': type, 'Content-Length': body.length,
                          'X-Content-Type-Options': 'nosniff'}, body);
    } catch {
      return answer(404);
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const address = server.address();
  return {
    url: `http://${host}:${address.port}/`,
    log,
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(() => resolve());
    }),
  };
}
