// The site's server (web/serve.mjs): a request that is no path at all gets
// 400 and the server goes on serving; it answers as a static host does
// (GET and HEAD only, folders redirected to their slash, byte ranges, the
// page's policy as a header, compressed bodies for a browser that asks).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { connect } from 'node:net';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';

import { SECURITY_POLICY, serve } from '../../web/serve.mjs';
import { ROOT } from './site_server.mjs';

// The answer to a raw request: its status line, headers (lower case) and body.
function ask(port, target, method = 'GET', headers = {}) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1', () => {
      const more = Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join('');
      socket.write(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n${more}Connection: close\r\n\r\n`);
    });
    const chunks = [];
    socket.on('data', (bytes) => chunks.push(bytes));
    socket.on('end', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      const [status, ...lines] = all.subarray(0, split).toString().split('\r\n');
      const head = Object.fromEntries(lines.map((l) => [l.slice(0, l.indexOf(':')).toLowerCase(), l.slice(l.indexOf(':') + 2)]));
      resolve({ status, head, body: all.subarray(split + 4) });
    });
    socket.on('error', reject);
  });
}

async function withSite(body) {
  const root = mkdtempSync(join(tmpdir(), 'zarvell-serve-'));
  writeFileSync(join(root, 'index.html'), '<p>page</p>');
  writeFileSync(join(root, 'game.js'), 'const digits = "01234567890";\n'.repeat(50));
  mkdirSync(join(root, 'copy'));
  writeFileSync(join(root, 'copy', 'index.html'), '<p>copy</p>');
  const { server, url } = await serve(root);
  try {
    await body(Number(new URL(url).port));
  } finally {
    server.close();
    rmSync(root, { recursive: true });
  }
}

test('malformed requests get 400, and the files are served before and after them', () => withSite(async (port) => {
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
  for (const [target, expected] of CASES) assert.equal((await ask(port, target)).status, expected, target);
}));

test('only GET and HEAD are answered with the file; HEAD without its body', () => withSite(async (port) => {
  for (const method of ['POST', 'DELETE', 'PUT', 'PATCH']) {
    const { status, head, body } = await ask(port, '/game.js', method, { 'content-length': 0 });
    assert.equal(status, 'HTTP/1.1 405 Method Not Allowed', method);
    assert.equal(head.allow, 'GET, HEAD', method);
    assert.equal(body.length, 0, method);
  }
  const got = await ask(port, '/game.js', 'HEAD');
  assert.equal(got.status, 'HTTP/1.1 200 OK');
  assert.equal(got.head['content-length'], '1500');
  assert.equal(got.body.length, 0);
}));

test('a folder without its slash is redirected to it, its query kept', () => withSite(async (port) => {
  const { status, head } = await ask(port, '/copy?x=1');
  assert.equal(status, 'HTTP/1.1 301 Moved Permanently');
  assert.equal(head.location, '/copy/?x=1');
  assert.equal((await ask(port, '/copy/')).body.toString(), '<p>copy</p>');
}));

test('a byte range is answered with those bytes, one past the end with 416', () => withSite(async (port) => {
  const whole = 'const digits = "01234567890";\n'.repeat(50);
  const CASES = [
    ['bytes=16-25', 206, 'bytes 16-25/1500', whole.slice(16, 26)],
    ['bytes=1490-', 206, 'bytes 1490-1499/1500', whole.slice(1490)],
    ['bytes=-5', 206, 'bytes 1495-1499/1500', whole.slice(1495)],
    ['bytes=1495-9999', 206, 'bytes 1495-1499/1500', whole.slice(1495)],
    ['bytes=1500-', 416, 'bytes */1500', ''],
    ['bytes=0-1,5-6', 200, undefined, whole],
  ];
  for (const [range, status, contentRange, bytes] of CASES) {
    const got = await ask(port, '/game.js', 'GET', { range });
    assert.equal(got.status.split(' ')[1], String(status), range);
    assert.equal(got.head['content-range'], contentRange, range);
    assert.equal(got.body.toString(), bytes, range);
  }
}));

test('the page gets its security policy as a header, the one its meta tag names', () => withSite(async (port) => {
  const page = readFileSync(join(ROOT, 'web', 'index.html'), 'utf8');
  const meta = page.match(/http-equiv="Content-Security-Policy" content="([^"]+)"/)[1];
  assert.equal(meta, SECURITY_POLICY);
  assert.equal((await ask(port, '/')).head['content-security-policy'], SECURITY_POLICY);
}));

test('a browser that takes gzip gets the bytes compressed, one that does not gets them plain', () => withSite(async (port) => {
  const packed = await ask(port, '/game.js', 'GET', { 'accept-encoding': 'gzip, deflate, br' });
  assert.equal(packed.head['content-encoding'], 'gzip');
  assert.ok(packed.body.length < 200, `${packed.body.length} bytes`);
  assert.equal(gunzipSync(packed.body).length, 1500);
  const plain = await ask(port, '/game.js');
  assert.equal(plain.head['content-encoding'], undefined);
  assert.equal(plain.body.length, 1500);
}));
