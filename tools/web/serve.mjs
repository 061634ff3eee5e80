// Serves the site on 127.0.0.1, for a browser of this machine to play the game from
// (`make serve-web`): `node tools/web/serve.mjs [FOLDER]`, build-web/site by default, at the port
// PORT or one the system picks. Every request is printed with its answer.
import {serve} from '../../tests/web/lib/server.mjs';

const folder = process.argv[2] ?? 'build-web/site';
const port = Number(process.env.PORT ?? 0);
const server = await serve(folder, {
  port,
  onRequest: (e) => console.log(`${e.status} ${e.method} ${decodeURI(e.url)}`),
});
console.log(`FOLVANE: ${folder} served at ${server.url} (open it in a browser; Ctrl+C ends)`);
process.on('SIGINT', async () => {
  await server.close();
  process.exit(0);
});
