// The site as the browser tests serve it: each test plays in a folder of its
// own (/f1/, /f2/, ...), so that its storage and locks are its own in every
// engine without a fresh browser profile, and a folder may have a script
// that runs before the page's own (a fixed clock, a broken IndexedDB) and
// files of its own: replaced, missing, or served as a failing network
// serves them (ANSWERS).
import { readFile } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { createServer } from 'node:http';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { handler, serve } from '../../web/serve.mjs';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// ZARVELL_WEB_SITE plays another build's site (an older one, to see a test fail without its fix).
export const SITE = process.env.ZARVELL_WEB_SITE || join(ROOT, 'build-web', 'site');
const INIT = 'test-init.js';

// Ways a folder's file may be answered besides its bytes or null (404).
export const ANSWERS = {
  reset: { answer: 'reset' },    // the connection is reset
  silent: { answer: 'silent' },  // never answered
  held: { answer: 'held' },      // answered once the test releases it
  // The first `bytes` of the site's file, then nothing more.
  cutAfter: (bytes) => ({ answer: 'cut', bytes }),
};

const TYPES = { '.wasm': 'application/wasm', '.html': 'text/html; charset=utf-8', '.css': 'text/css' };

// This machine's first address that is not a loopback one, or null.
export function outsideAddress() {
  for (const list of Object.values(networkInterfaces())) {
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) return a.address;
  }
  return null;
}

export async function startSite(site = SITE) {
  const scripts = new Map();
  const changed = new Map();  // folder -> { file: bytes, null for none, or one of ANSWERS }
  const unreachable = new Set();  // folders whose requests find no server, as offline
  const waiting = new Map();  // "folder/file" -> answers held until released
  const hanging = new Set();  // responses never ended, ended at close
  const own = async (folder, rest, request, response) => {
    const file = changed.get(folder)[rest];
    if (file === null) {
      response.writeHead(404).end();
      return;
    }
    const head = { 'content-type': TYPES[extname(rest)] || 'text/javascript', 'cache-control': 'no-store' };
    if (!file || typeof file.answer !== 'string') {
      response.writeHead(200, head).end(file);
      return;
    }
    if (file.answer === 'reset') {
      request.socket.resetAndDestroy();
    } else if (file.answer === 'silent') {
      hanging.add(response);
    } else if (file.answer === 'cut') {
      const bytes = await readFile(join(site, rest));
      response.writeHead(200, { ...head, 'content-length': bytes.length });
      response.write(bytes.subarray(0, file.bytes));
      hanging.add(response);
    } else {
      const key = `${folder}/${rest}`;
      if (!waiting.has(key)) waiting.set(key, []);
      waiting.get(key).push(async () => response.writeHead(200, head).end(await readFile(join(site, rest))));
    }
  };
  // A folder's index.html gets its init script in front of every other one.
  const answer = async (path, response, request) => {
    const match = path.match(/^\/(f\d+)\/(.*)$/);
    if (!match) return false;
    const [, folder, rest] = match;
    if (unreachable.has(folder)) {
      response.socket.destroy();
      return true;
    }
    if (rest in (changed.get(folder) || {})) {
      await own(folder, rest, request, response);
      return true;
    }
    if (rest === INIT) {
      response.writeHead(200, { 'content-type': 'text/javascript', 'cache-control': 'no-store' });
      response.end(scripts.get(folder) || '');
      return true;
    }
    if (rest !== '' && rest !== 'index.html') return `/${rest}`;
    // (None for a folder without: its page loads as the site's own does.)
    let page = await readFile(join(site, 'index.html'), 'utf8');
    if (scripts.get(folder)) page = page.replace('<head>', `<head>\n<script src="${INIT}"></script>`);
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
    response.end(page);
    return true;
  };
  const { server, url } = await serve(site, 0, 20, answer);
  const { port } = new URL(url);
  // The same site at an address that is no loopback one, when the test asks.
  let outside = null;
  let folders = 0;
  const folderOf = (address) => new URL(address).pathname.split('/')[1];
  return {
    url,
    // A fresh folder's address; `inits` are [function, argument] pairs, run
    // in order before the page's scripts; `files` replaces files of the site
    // (null: missing; or one of ANSWERS).
    folder(inits = [], files = {}) {
      const name = `f${++folders}`;
      changed.set(name, { ...files });
      scripts.set(name, inits.map(([fn, arg]) => `(${fn})(${JSON.stringify(arg)});`).join('\n'));
      return `${url}${name}/`;
    },
    // The same address at another host name of this server (another site).
    at: (address, host) => address.replace('127.0.0.1', host),
    // The site at this machine's outside address, or null when it has none.
    async outside(address) {
      const host = outsideAddress();
      if (!host) return null;
      if (!outside) {
        outside = createServer(handler(site, answer));
        await new Promise((resolve, reject) => {
          outside.once('error', reject);
          outside.listen(port, host, resolve);
        });
      }
      return address.replace('127.0.0.1', host);
    },
    // From now on the folder at `address` serves `bytes` as its file `name`.
    replace(address, name, bytes) { changed.get(folderOf(address))[name] = bytes; },
    // The held answers of the folder's file go out.
    release(address, name) {
      const key = `${folderOf(address)}/${name}`;
      for (const send of waiting.get(key) || []) send();
      waiting.delete(key);
      changed.get(folderOf(address))[name] = undefined;
      delete changed.get(folderOf(address))[name];
    },
    // From now on the folder at `address` is out of reach, as when offline.
    cutOff(address) { unreachable.add(folderOf(address)); },
    close: () => {
      for (const response of hanging) response.destroy();
      server.closeAllConnections?.();
      server.close();
      if (outside) {
        outside.closeAllConnections?.();
        outside.close();
      }
    },
  };
}
