// The game in a web page against the native binary, on this machine:
//   node bench/web_bench.mjs SITE NATIVE_BINARY CLOCK_SHIM   (scripts/bench web)
// the bytes the page loads for the game (raw and gzip), and in each browser
// engine (Chromium, Firefox ESR, WebKit; ENGINES picks some) the time from
// navigation to the first prompt and a round of 10^4 tickets in the page
// against the binary, as a ratio; in Chromium also the first prompt of a
// first visit on the throttled links of a phone (Fast 3G, Slow 3G).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { ENGINE_NAMES, launch } from '../tests/web/engines.mjs';
import { fixClock } from '../tests/web/fake_clock.mjs';
import { AFTER_LONG_ROUND, AFTER_PRIZE, LONG_ROUND, PRIZE_CLOCK } from '../tests/web/rounds.mjs';
import { startSite } from '../tests/web/site_server.mjs';

const [siteDir, binary, shim] = process.argv.slice(2);
const RUNS = 5;
const SLOW_RUNS = 3;
// A first ticket that wins the prize, so that the balance covers the round,
// then a clock under which no ticket of the round wins (found with the search
// of tests/fakes/draw_schedule, as bench/round_bench.cpp finds its clocks).
const CLOCK = PRIZE_CLOCK;
const TICKETS = LONG_ROUND;
const AFTER_ROUND = AFTER_LONG_ROUND;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The files a first visit loads, raw and gzipped (as web/serve.mjs sends
// them): the game's wasm and its script, the terminal emulator, the page.
const FIRST_VISIT = ['zarvell.wasm', 'zarvell.js', 'xterm.js', 'page.js', 'index.html', 'xterm.css', 'page.css'];

function sizes() {
  console.log(`${'file'.padEnd(14)} ${'bytes'.padStart(9)} ${'gzip -9'.padStart(9)}`);
  const sum = { game: [0, 0], all: [0, 0] };
  for (const file of FIRST_VISIT) {
    const bytes = readFileSync(join(siteDir, file));
    const gz = gzipSync(bytes, { level: 9 }).length;
    console.log(`${file.padEnd(14)} ${String(bytes.length).padStart(9)} ${String(gz).padStart(9)}`);
    for (const [part, counts] of Object.entries(sum)) {
      if (part === 'all' || file.startsWith('zarvell.')) {
        counts[0] += bytes.length;
        counts[1] += gz;
      }
    }
  }
  console.log(`${'wasm + script'.padEnd(14)} ${String(sum.game[0]).padStart(9)} ${String(sum.game[1]).padStart(9)}`);
  console.log(`${'first visit'.padEnd(14)} ${String(sum.all[0]).padStart(9)} ${String(sum.all[1]).padStart(9)}`);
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

// Run in the page before it starts: the time of the first prompt.
function markFirstPrompt() {
  const poll = setInterval(() => {
    const t = window.zarvell && window.zarvell.terminal;
    if (t && t.buffer.active.getLine(2).translateToString(true).includes('tickets?')) {
      window.firstPrompt = performance.now();
      clearInterval(poll);
    }
  }, 1);
}

// The time the page has been loading, once its first prompt is there; else null.
function promptSeen() {
  const t = window.zarvell && window.zarvell.terminal;
  return t && t.buffer.active.getLine(2).translateToString(true).includes('tickets?') ? performance.now() : null;
}

// Resolves once the page's screen shows `text`, or after a minute.
function shown(text) {
  return new Promise((resolve) => {
    const start = performance.now();
    const check = () => {
      const t = window.zarvell && window.zarvell.terminal;
      const b = t && t.buffer.active;
      for (let r = 0; t && r < t.rows; ++r) {
        if (b.getLine(b.baseY + r).translateToString(true).includes(text)) return resolve(true);
      }
      if (performance.now() - start > 60000) return resolve(false);
      return setTimeout(check, 1);
    };
    check();
  });
}

// Chromium's throttling presets (DevTools' "Fast 3G" and "Slow 3G"): the
// link of a phone on a weak network.
const LINKS = {
  'Fast 3G': { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 },
  'Slow 3G': { offline: false, latency: 2000, downloadThroughput: 50000, uploadThroughput: 50000 },
};

// Milliseconds from navigation to the first prompt of a first visit, on the
// link named (Chromium only) or the machine's own.
async function firstPrompt(engine, site, link = null) {
  const tab = await engine.newTab();
  if (link) {
    await tab.cdp('Network.enable', {});
    await tab.cdp('Network.emulateNetworkConditions', LINKS[link]);
    // No script of the bench's in the page, which would cost the slow link a
    // request of its own: the prompt is looked for from here.
    await tab.goto(site.folder());
    let ms;
    while ((ms = await tab.evaluate(promptSeen)) === null) await new Promise((r) => setTimeout(r, 10));
    await tab.close();
    return ms;
  }
  await tab.goto(site.folder([[markFirstPrompt]]));
  let ms;
  while ((ms = await tab.evaluate(() => window.firstPrompt)) == null) await new Promise((r) => setTimeout(r, 20));
  await tab.close();
  return ms;
}

// Seconds of a round of TICKETS in the page, from the keys to the screen
// that shows its end.
async function pageRound(engine, site) {
  const tab = await engine.newTab();
  await tab.goto(site.folder([[fixClock, CLOCK]]));
  const wait = (text) => tab.evaluate(`(${shown})(${JSON.stringify(text)})`);
  await wait('tickets?');
  await tab.evaluate(() => window.zarvell.terminal.input('1\r', true));
  await wait(AFTER_PRIZE);
  const seconds = await tab.evaluate(`(async () => {
    const start = performance.now();
    window.zarvell.terminal.input(${JSON.stringify(`${TICKETS}\r`)}, true);
    if (!await (${shown})(${JSON.stringify(AFTER_ROUND)})) throw new Error('the round did not end');
    return (performance.now() - start) / 1000;
  })()`);
  await tab.close();
  return seconds;
}

sizes();
const site = await startSite(siteDir);
const native = [];
for (let i = 0; i < RUNS; ++i) native.push(nativeRun(`1\r${TICKETS}\r`, AFTER_ROUND) - nativeRun('1\r', AFTER_PRIZE));
const n = median(native);
console.log(`a round of ${TICKETS} tickets natively: ${(n * 1000).toFixed(1)} ms (median of ${RUNS})`);
try {
  for (const name of ENGINE_NAMES) {
    const engine = await launch(name);
    if (!engine) continue;
    try {
      const prompts = [];
      const web = [];
      for (let i = 0; i < RUNS; ++i) prompts.push(await firstPrompt(engine, site));
      for (let i = 0; i < RUNS; ++i) web.push(await pageRound(engine, site));
      const w = median(web);
      console.log(`${name.padEnd(9)} navigation to the first prompt ${median(prompts).toFixed(0)} ms, ` +
                  `a round ${(w * 1000).toFixed(1)} ms, ratio to native ${(w / n).toFixed(2)} (medians of ${RUNS})`);
      if (!engine.has.cdp) continue;
      for (const link of Object.keys(LINKS)) {
        const slow = [];
        for (let i = 0; i < SLOW_RUNS; ++i) slow.push(await firstPrompt(engine, site, link));
        console.log(`${name.padEnd(9)} first visit on ${link}: navigation to the first prompt ` +
                    `${median(slow).toFixed(0)} ms (median of ${SLOW_RUNS}; the page aims at 3000 on Fast 3G)`);
      }
    } finally {
      await engine.close();
    }
  }
} finally {
  site.close();
}
