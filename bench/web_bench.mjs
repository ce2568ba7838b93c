// The game in a web page against the native binary, on this machine:
//   node bench/web_bench.mjs SITE NATIVE_BINARY CLOCK_SHIM   (scripts/bench web)
// the bytes the page loads for the game (raw and gzip), the time from
// navigation to the first prompt in headless Chromium, and a round of 10^4
// tickets in the page and in the binary, as a ratio.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

import { serve } from '../web/serve.mjs';
import { fixClock } from '../tests/web/fake_clock.mjs';

const [site, binary, shim] = process.argv.slice(2);
const RUNS = 5;
const TICKETS = 10000;
// A first ticket that wins the prize, so that the balance covers the round,
// then a clock under which no ticket of the round wins (found with the search
// of tests/fakes/draw_schedule, as bench/round_bench.cpp finds its clocks).
const CLOCK = '12:00:03.99,12:00:02.45,12:00:06.09,12:00:05.60,12:00:03.78,' +
              '12:00:01.40,12:00:07.77,12:00:00.14,12:00:07.91,12:00:03.50+3';
const AFTER_PRIZE = 'money: $ 104999';
const AFTER_ROUND = `money: $ ${104999 - TICKETS}`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
  console.log(`${'file'.padEnd(14)} ${'bytes'.padStart(9)} ${'gzip -9'.padStart(9)}`);
  let raw = 0;
  let packed = 0;
  for (const file of ['zarvell.wasm', 'zarvell.js', 'xterm.js']) {
    const bytes = readFileSync(join(site, file));
    const gz = gzipSync(bytes, { level: 9 }).length;
    console.log(`${file.padEnd(14)} ${String(bytes.length).padStart(9)} ${String(gz).padStart(9)}`);
    if (file !== 'xterm.js') { raw += bytes.length; packed += gz; }
  }
  console.log(`${'wasm + script'.padEnd(14)} ${String(raw).padStart(9)} ${String(packed).padStart(9)}`);
}

// Seconds of one native run with the text as standard input, in a fresh
// folder; its output must hold `last`, or the clock was not the one meant.
function nativeRun(input, last) {
  const dir = mkdtempSync(join(tmpdir(), 'zarvell-bench-'));
  const start = process.hrtime.bigint();
  const run = spawnSync(binary, [], { cwd: dir, input,
                                      env: { ...process.env, LD_PRELOAD: shim, ZARVELL_TEST_CLOCK: CLOCK } });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  rmSync(dir, { recursive: true });
  if (!String(run.stdout).includes(last)) throw new Error(`the native run did not reach "${last}"`);
  return seconds;
}

function screenHolds(text) {
  const t = window.zarvell.terminal;
  const b = t.buffer.active;
  for (let r = 0; r < t.rows; ++r) if (b.getLine(b.baseY + r).translateToString(true).includes(text)) return true;
  return false;
}

async function firstPrompt(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const poll = setInterval(() => {
      const t = window.zarvell && window.zarvell.terminal;
      if (t && t.buffer.active.getLine(2).translateToString(true).includes('tickets?')) {
        window.firstPrompt = performance.now();
        clearInterval(poll);
      }
    }, 1);
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.firstPrompt !== undefined);
  const ms = await page.evaluate(() => window.firstPrompt);
  await context.close();
  return ms;
}

async function pageRound(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(fixClock, CLOCK);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(screenHolds, 'tickets?');
  await page.evaluate(() => window.zarvell.terminal.input('1\r', true));
  await page.waitForFunction(screenHolds, AFTER_PRIZE);
  const seconds = await page.evaluate(({ keys, done, holds }) => new Promise((resolve) => {
    const screenHas = new Function(`return (${holds})`)();
    const start = performance.now();
    window.zarvell.terminal.input(keys, true);
    const check = () => (screenHas(done) ? resolve((performance.now() - start) / 1000) : setTimeout(check, 1));
    check();
  }), { keys: `${TICKETS}\r`, done: AFTER_ROUND, holds: screenHolds.toString() });
  await context.close();
  return seconds;
}

sizes();
const { server, url } = await serve(site);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox'] });
try {
  const prompts = [];
  for (let i = 0; i < RUNS; ++i) prompts.push(await firstPrompt(browser, url));
  console.log(`navigation to the first prompt: ${median(prompts).toFixed(0)} ms (median of ${RUNS})`);

  const web = [];
  const native = [];
  for (let i = 0; i < RUNS; ++i) {
    web.push(await pageRound(browser, url));
    native.push(nativeRun(`1\r${TICKETS}\r`, AFTER_ROUND) - nativeRun('1\r', AFTER_PRIZE));
  }
  const w = median(web);
  const n = median(native);
  console.log(`a round of ${TICKETS} tickets: page ${(w * 1000).toFixed(1)} ms, native ${(n * 1000).toFixed(1)} ms, ` +
              `ratio ${(w / n).toFixed(2)} (medians of ${RUNS})`);
} finally {
  await browser.close();
  server.close();
}
