// A static server for the site, on 127.0.0.1 only. Used by scripts/web to
// play and by the browser tests; as a program:
//   node web/serve.mjs DIR [PORT]   tries PORT (8080) and the next ones, prints the address
// It answers as a static host should: GET and HEAD only, a folder's address
// without its slash redirected, byte ranges, the page's security policy as
// a header, and the text and code compressed for a browser that takes it.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.map': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};
const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.map', '.webmanifest', '.svg']);

// The policy index.html also names in its meta tag (which cannot hold every
// part of it); the server's header is what the browser enforces first.
export const SECURITY_POLICY = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; " +
  "style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'; manifest-src 'self'; " +
  "worker-src 'self'; media-src 'self' blob:";

// The path of a request, or null for one that is no path at all ("//",
// "/%E0", "/a%ZZ").
function requestPath(url) {
  try {
    return decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch {
    return null;
  }
}

// The one range of `size` bytes a Range header asks for: [first, last],
// null when it asks for none this server serves (then the whole file), or
// 'unsatisfiable'.
function rangeOf(header, size) {
  const match = /^bytes=(\d*)-(\d*)$/.exec(header || '');
  if (!match || (match[1] === '' && match[2] === '')) return null;
  let first;
  let last;
  if (match[1] === '') {
    first = Math.max(0, size - Number(match[2]));
    last = size - 1;
  } else {
    first = Number(match[1]);
    last = match[2] === '' ? size - 1 : Math.min(Number(match[2]), size - 1);
  }
  return first > last || first >= size ? 'unsatisfiable' : [first, last];
}

// Compressed bodies, by file and its time of change.
const packed = new Map();
function gzipOf(file, modified, body) {
  const key = `${file} ${modified}`;
  if (!packed.has(key)) packed.set(key, gzipSync(body, { level: 9 }));
  return packed.get(key);
}

async function sendFile(request, response, file) {
  const info = await stat(file);
  const type = extname(file);
  const head = { 'content-type': TYPES[type] || 'application/octet-stream', 'cache-control': 'no-cache',
                 'last-modified': info.mtime.toUTCString(), 'accept-ranges': 'bytes', vary: 'accept-encoding' };
  if (type === '.html') head['content-security-policy'] = SECURITY_POLICY;
  const since = Date.parse(request.headers['if-modified-since'] || '');
  if (!Number.isNaN(since) && Math.floor(info.mtimeMs / 1000) <= since / 1000) {
    response.writeHead(304, head).end();
    return;
  }
  let body = await readFile(file);
  const range = rangeOf(request.headers.range, body.length);
  let status = 200;
  if (range === 'unsatisfiable') {
    response.writeHead(416, { ...head, 'content-range': `bytes */${body.length}`, 'content-length': 0 }).end();
    return;
  }
  if (range) {
    status = 206;
    head['content-range'] = `bytes ${range[0]}-${range[1]}/${body.length}`;
    body = body.subarray(range[0], range[1] + 1);
  } else if (COMPRESSED.has(type) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    body = gzipOf(file, info.mtimeMs, body);
    head['content-encoding'] = 'gzip';
  }
  head['content-length'] = body.length;
  response.writeHead(status, head);
  response.end(request.method === 'HEAD' ? undefined : body);
}

// Answers requests for the files under root. `answer` sees each path first
// and may answer it itself (true) or name the path to serve instead (the
// browser tests serve the site under folders of their own).
export function handler(root, answer = () => false) {
  const respond = async (request, response) => {
    let path = request.url.startsWith('/') && !request.url.startsWith('//') ? requestPath(request.url) : null;
    if (path === null || path.includes('\0')) {
      response.writeHead(400).end();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { allow: 'GET, HEAD', 'content-length': 0 }).end();
      return;
    }
    const answered = await answer(path, response, request);
    if (answered === true) return;
    if (typeof answered === 'string') path = answered;
    const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(normalize(root) + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (!path.endsWith('/') && (await stat(file)).isDirectory()) {
        const query = request.url.includes('?') ? request.url.slice(request.url.indexOf('?')) : '';
        response.writeHead(301, { location: `${encodeURI(path)}/${query}` }).end();
        return;
      }
      await sendFile(request, response, file);
    } catch {
      response.writeHead(404).end();
    }
  };
  // Whatever goes wrong with one request, the server goes on serving.
  return (request, response) => respond(request, response).catch(() => {
    if (!response.headersSent) response.writeHead(500);
    response.end();
  });
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => { server.off('error', reject); resolve(server.address().port); });
  });
}

// Serves root on the first free port from `first` on (0: any free port).
export async function serve(root, first = 0, tries = 20, answer = undefined) {
  const server = createServer(handler(root, answer));
  for (let port = first; ; ++port) {
    try {
      const bound = await listen(server, port);
      return { server, url: `http://127.0.0.1:${bound}/` };
    } catch (error) {
      if (error.code !== 'EADDRINUSE' || first === 0 || port - first + 1 >= tries) throw error;
    }
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port = '8080'] = process.argv.slice(2);
  const { url } = await serve(root, Number(port));
  console.log(`zarvell is served on ${url} (Ctrl-C stops the server)`);
}
