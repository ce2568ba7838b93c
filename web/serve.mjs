// A static server for the site, on 127.0.0.1 only. Used by scripts/web to
// play and by the browser tests; as a program:
//   node web/serve.mjs DIR [PORT]   tries PORT (8080) and the next ones, prints the address
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.map': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// The path of a request, or null for one that is no path at all ("//",
// "/%E0", "/a%ZZ").
function requestPath(url) {
  try {
    return decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch {
    return null;
  }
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
    const answered = await answer(path, response);
    if (answered === true) return;
    if (typeof answered === 'string') path = answered;
    const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(normalize(root) + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': TYPES[extname(file)] || 'application/octet-stream',
                                'cache-control': 'no-store' });
      response.end(body);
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
