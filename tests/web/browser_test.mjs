// The page in headless Chromium: the screen cases that the terminal runner
// plays (tests/screen/cases), and the ticket file in the browser's storage.
//   node --test tests/web/     (scripts/test runs it after "scripts/web build")
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readFile } from 'node:fs/promises';
import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';
import { fixClock } from './fake_clock.mjs';
import { readScreenCases, unescapeKeys } from './screen_cases.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build-web', 'site');
const CHECK_TIME = 10000;
const ASK = 'enter amount of tickets?';

let browser;
let server;
let site;

before(async () => {
  ({ server, url: site } = await serve(SITE));
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                    args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// What the page's terminal shows.
function screen() {
  const { terminal } = window.zarvell;
  const buffer = terminal.buffer.active;
  const rows = [];
  const reverse = [];
  for (let r = 0; r < terminal.rows; ++r) {
    const line = buffer.getLine(buffer.baseY + r);
    rows.push(line.translateToString(true).replace(/ +$/, ''));
    let cells = '';
    for (let c = 0; c < terminal.cols; ++c) cells += line.getCell(c).isInverse() ? 'r' : '.';
    reverse.push(cells);
  }
  return { rows, reverse, cursor: [buffer.cursorY + 1, buffer.cursorX + 1], exitCode: window.zarvell.state.exitCode };
}

// Polls the screen until `holds` says yes; fails with what it showed last.
async function until(page, holds, what) {
  const end = Date.now() + CHECK_TIME;
  let shown;
  for (;;) {
    shown = await page.evaluate(screen);
    if (holds(shown)) return shown;
    if (Date.now() > end) assert.fail(`${what}; the screen:\n${shown.rows.join('\n')}\ncursor ${shown.cursor}`);
    await page.waitForTimeout(20);
  }
}

function type(page, bytes) {
  return page.evaluate((b) => window.zarvell.terminal.input(b, true), bytes);
}

const STEPS = {
  wait: (page, a) => until(page, (s) => s.rows.join('\n').includes(a), `no "${a}"`),
  keys: (page, a) => type(page, unescapeKeys(a)),
  sleep: (page, a) => page.waitForTimeout(Number(a)),
  row: (page, a) => {
    const [, n, text = ''] = a.match(/^(\d+) ?(.*)$/);
    return until(page, (s) => s.rows[n - 1] === text, `row ${n} is not "${text}"`);
  },
  match: (page, a) => {
    const [, n, pattern] = a.match(/^(\d+) (.*)$/);
    return until(page, (s) => new RegExp(pattern).test(s.rows[n - 1]), `row ${n} does not match ${pattern}`);
  },
  cursor: (page, a) => {
    const [r, c] = a.split(' ').map(Number);
    return until(page, (s) => s.cursor[0] === r && s.cursor[1] === c, `the cursor is not at ${r},${c}`);
  },
  style: (page, a) => {
    const [, n, cells] = a.match(/^(\d+) (.*)$/);
    return until(page, (s) => s.reverse[n - 1].slice(0, cells.length) === cells, `row ${n}'s cells are not ${cells}`);
  },
  running: async (page) => assert.equal((await page.evaluate(screen)).exitCode, null, 'the game has ended'),
  exit: (page, a) => until(page, (s) => s.exitCode === Number(a), `no end with exit code ${a}`),
};

// A page of its own storage, at its first question.
async function openGame(clock) {
  const context = await browser.newContext();
  if (clock) await context.addInitScript(fixClock, clock);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(site);
  await STEPS.wait(page, ASK);
  return { context, page, errors };
}

// Runs `body` in the page's storage and writes it through to IndexedDB.
function inStorage(page, body) {
  return page.evaluate(async (source) => {
    const fs = window.zarvell.storage();
    const result = new Function('fs', 'folder', 'file', source)(fs, window.zarvell.folder, window.zarvell.file);
    await new Promise((resolve, reject) => fs.syncfs(false, (e) => (e ? reject(e) : resolve())));
    return result;
  }, body);
}

for (const c of readScreenCases(join(ROOT, 'tests', 'screen', 'cases'))) {
  test(`screen case ${c.name}`, async () => {
    const { context, page, errors } = await openGame(c.clock);
    try {
      if (c.storageRefused) {
        // As on a disk before the game starts: the name is a folder's.
        await inStorage(page, 'fs.mkdir(`${folder}/${file}`);');
        await page.reload();
        await STEPS.wait(page, ASK);
      }
      for (const step of c.steps) {
        const play = STEPS[step.verb];
        assert.ok(play, `line ${step.line}: unknown step ${step.verb}`);
        try {
          await play(page, step.argument);
        } catch (error) {
          error.message = `line ${step.line} (${step.verb} ${step.argument}): ${error.message}`;
          throw error;
        }
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('the ticket file keeps its bytes over a reload, and the page offers it for download', async () => {
  const lost = readScreenCases(join(ROOT, 'tests', 'screen', 'cases')).find((c) => c.name === 'round_lost');
  const { context, page } = await openGame(lost.clock);
  try {
    await type(page, '2\r');
    await STEPS.wait(page, 'money: $ 4998');
    const tickets = new Uint8Array(new Float32Array([7, 12, 45, 5, 6, 1, 2, 3, 4, 8]).buffer);
    const stored = async () => Array.from(await page.evaluate(
      () => window.zarvell.storage().readFile(`${window.zarvell.folder}/${window.zarvell.file}`)));
    const before = await stored();
    assert.equal(before.length, 43);
    assert.deepEqual(before.slice(3), Array.from(tickets));
    await page.reload();
    await STEPS.wait(page, ASK);
    await STEPS.row(page, '2 money: $ 5000');
    assert.deepEqual(await stored(), before);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    assert.equal(download.suggestedFilename(), 'zarvell.dat');
    assert.deepEqual(Array.from(await readFile(await download.path())), before);
  } finally {
    await context.close();
  }
});

test('after the end the page plays again on the same file', async () => {
  const { context, page } = await openGame('');
  try {
    await type(page, '\x03');
    await STEPS.wait(page, 'Hit any key to return to system');
    await page.waitForTimeout(400);
    await type(page, 'k');
    await STEPS.exit(page, '0');
    assert.ok(await page.isVisible('#again'));
    await page.click('#again');
    await STEPS.row(page, '6 money: $ 5000');
    assert.equal(await page.evaluate(() => window.zarvell.state.runs), 2);
  } finally {
    await context.close();
  }
});

test('the address in the report of an error is the same in every run', async () => {
  const { context, page } = await openGame('');
  try {
    await inStorage(page, 'fs.mkdir(`${folder}/${file}`);');
    const report = async () => {
      await type(page, '1\r');
      await STEPS.wait(page, 'Hit any key to return to system');
      return (await page.evaluate(screen)).rows.find((r) => r.includes(' at address '));
    };
    const first = await report();
    assert.match(first, / at address [0-9A-F]{4}:[0-9A-F]{4}$/);
    await page.reload();
    await STEPS.wait(page, ASK);
    assert.equal(await report(), first);
  } finally {
    await context.close();
  }
});
