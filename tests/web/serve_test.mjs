// The site's server (web/serve.mjs): a request that is no path at all gets
// 400 and the server goes on serving.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { connect } from 'node:net';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { serve } from '../../web/serve.mjs';

// The status line the server answers a raw request line with.
function status(port, target) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);
    });
    let answer = '';
    socket.on('data', (bytes) => { answer += bytes; });
    socket.on('end', () => resolve(answer.split('\r\n')[0]));
    socket.on('error', reject);
  });
}

test('malformed requests get 400, and the files are served before and after them', async () => {
  const root = mkdtempSync(join(tmpdir(), 'zarvell-serve-'));
  writeFileSync(join(root, 'index.html'), '<p>page</p>');
  const { server, url } = await serve(root);
  const { port } = new URL(url);
  try {
    const CASES = [
      ['/', 'HTTP/1.1 200 OK'],
      ['//', 'HTTP/1.1 400 Bad Request'],
      ['/%E0', 'HTTP/1.1 400 Bad Request'],
      ['/a%ZZ', 'HTTP/1.1 400 Bad Request'],
      ['/%00', 'HTTP/1.1 400 Bad Request'],
      ['*', 'HTTP/1.1 400 Bad Request'],
      ['/index.html', 'HTTP/1.1 200 OK'],
      ['/missing.js', 'HTTP/1.1 404 Not Found'],
      ['/../etc/passwd', 'HTTP/1.1 404 Not Found'],
    ];
    for (const [target, expected] of CASES) assert.equal(await status(port, target), expected, target);
  } finally {
    server.close();
    rmSync(root, { recursive: true });
  }
});
