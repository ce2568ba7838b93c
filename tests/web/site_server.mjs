// The site as the browser tests serve it: each test plays in a folder of its
// own (/f1/, /f2/, ...), so that its storage and locks are its own in every
// engine without a fresh browser profile, and a folder may have a script
// that runs before the page's own (a fixed clock, a broken IndexedDB).
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../web/serve.mjs';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SITE = join(ROOT, 'build-web', 'site');
const INIT = 'test-init.js';

export async function startSite(site = SITE) {
  const scripts = new Map();
  // A folder's index.html gets its init script in front of every other one.
  const answer = async (path, response) => {
    const match = path.match(/^\/(f\d+)\/(.*)$/);
    if (!match) return false;
    const [, folder, rest] = match;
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
    // in order before the page's scripts.
    folder(inits = []) {
      const name = `f${++folders}`;
      scripts.set(name, inits.map(([fn, arg]) => `(${fn})(${JSON.stringify(arg)});`).join('\n'));
      return `${url}${name}/`;
    },
    close: () => server.close(),
  };
}
