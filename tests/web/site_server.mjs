// The site as the browser tests serve it: each test plays in a folder of its
// own (/f1/, /f2/, ...), so that its storage and locks are its own in every
// engine without a fresh browser profile, and a folder may have a script
// that runs before the page's own (a fixed clock, a broken IndexedDB) and
// files of its own (a missing or damaged one).
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../web/serve.mjs';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SITE = join(ROOT, 'build-web', 'site');
const INIT = 'test-init.js';

export async function startSite(site = SITE) {
  const scripts = new Map();
  const changed = new Map();
  const unreachable = new Set();  // folders whose requests find no server, as offline  // folder -> { file: bytes, or null for none }
  // A folder's index.html gets its init script in front of every other one.
  const answer = async (path, response) => {
    const match = path.match(/^\/(f\d+)\/(.*)$/);
    if (!match) return false;
    const [, folder, rest] = match;
    if (unreachable.has(folder)) {
      response.socket.destroy();
      return true;
    }
    const own = changed.get(folder) || {};
    if (rest in own) {
      if (own[rest] === null) response.writeHead(404).end();
      else response.writeHead(200, { 'content-type': rest.endsWith('.wasm') ? 'application/wasm' : 'text/javascript',
                                     'cache-control': 'no-store' }).end(own[rest]);
      return true;
    }
    if (rest === INIT) {
      response.writeHead(200, { 'content-type': 'text/javascript', 'cache-control': 'no-store' });
      response.end(scripts.get(folder) || '');
      return true;
    }
    if (rest !== '' && rest !== 'index.html') return `/${rest}`;
    const page = (await readFile(join(site, 'index.html'), 'utf8'))
      .replace('<head>', `<head>\n<script src="${INIT}"></script>`);
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
    response.end(page);
    return true;
  };
  const { server, url } = await serve(site, 0, 20, answer);
  let folders = 0;
  return {
    url,
    // A fresh folder's address; `inits` are [function, argument] pairs, run
    // in order before the page's scripts; `files` replaces files of the site
    // (null: missing).
    folder(inits = [], files = {}) {
      const name = `f${++folders}`;
      changed.set(name, { ...files });
      scripts.set(name, inits.map(([fn, arg]) => `(${fn})(${JSON.stringify(arg)});`).join('\n'));
      return `${url}${name}/`;
    },
    // From now on the folder at `address` serves `bytes` as its file `name`.
    replace(address, name, bytes) { changed.get(new URL(address).pathname.split('/')[1])[name] = bytes; },
    // From now on the folder at `address` is out of reach, as when offline.
    cutOff(address) { unreachable.add(new URL(address).pathname.split('/')[1]); },
    close: () => server.close(),
  };
}
