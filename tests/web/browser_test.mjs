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
  // The cursor's visibility and shape as the terminal's own state holds them
  // (xterm.js keeps no public account of what the program asked for).
  const { coreService } = terminal._core;
  return { rows, reverse, cursor: [buffer.cursorY + 1, buffer.cursorX + 1], exitCode: window.zarvell.state.exitCode,
           bells: window.bells, cursorShown: !coreService.isCursorHidden,
           cursorStyle: coreService.decPrivateModes.cursorStyle ?? terminal.options.cursorStyle };
}

// An init script: the page's terminal shows `text` ahead of the game's first
// output, as a shell leaves its screen before the game starts.
function writeBefore(text) {
  let create;
  Object.defineProperty(window, 'createZarvell', {
    configurable: true,
    get: () => create && ((options) => {
      window.zarvell.terminal.write(text);
      return create(options);
    }),
    set: (made) => { create = made; },
  });
}

// "R C", or the cursor hidden, shown, underline or block.
function cursorHolds(a) {
  if (a === 'hidden') return (s) => !s.cursorShown;
  if (a === 'shown') return (s) => s.cursorShown;
  if (a === 'underline' || a === 'block') return (s) => s.cursorShown && s.cursorStyle === a;
  const [r, c] = a.split(' ').map(Number);
  return (s) => s.cursor[0] === r && s.cursor[1] === c;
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
  cursor: (page, a) => until(page, cursorHolds(a), `the cursor is not ${a}`),
  style: (page, a) => {
    const [, n, cells] = a.match(/^(\d+) (.*)$/);
    return until(page, (s) => s.reverse[n - 1].slice(0, cells.length) === cells, `row ${n}'s cells are not ${cells}`);
  },
  bells: (page, a) => until(page, (s) => s.bells === Number(a), `the bell did not ring ${a} times in all`),
  running: async (page) => assert.equal((await page.evaluate(screen)).exitCode, null, 'the game has ended'),
  exit: (page, a) => until(page, (s) => s.exitCode === Number(a), `no end with exit code ${a}`),
};

// Plays `body` on a page of its own storage, from its first question; the
// terminal shows `before` ahead of the game.
async function withGame(clock, body, before = '') {
  const context = await browser.newContext();
  if (clock) await context.addInitScript(fixClock, clock);
  if (before) await context.addInitScript(writeBefore, before);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(site);
    await page.evaluate(() => {
      window.bells = 0;
      window.zarvell.terminal.onBell(() => { window.bells += 1; });
    });
    await STEPS.wait(page, ASK);
    await body(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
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

const refuseStorage = (page) => inStorage(page, 'fs.mkdir(`${folder}/${file}`);');

// The ticket file's bytes as the page's storage holds them.
async function storedFile(page) {
  return Array.from(await page.evaluate(
    () => window.zarvell.storage().readFile(`${window.zarvell.folder}/${window.zarvell.file}`)));
}

async function reloadGame(page) {
  await page.reload();
  await STEPS.wait(page, ASK);
}

const CASES = readScreenCases(join(ROOT, 'tests', 'screen', 'cases'));

for (const c of CASES) {
  test(`screen case ${c.name}`, { skip: c.skipped.has('page') }, () => withGame(c.clock, async (page) => {
    if (c.storageRefused) {
      // As on a disk before the game starts: the name is a folder's.
      await refuseStorage(page);
      await reloadGame(page);
    }
    for (const step of c.steps.filter((s) => s.except !== 'page')) {
      const play = STEPS[step.verb];
      assert.ok(play, `line ${step.line}: unknown step ${step.verb}`);
      try {
        await play(page, step.argument);
      } catch (error) {
        error.message = `line ${step.line} (${step.verb} ${step.argument}): ${error.message}`;
        throw error;
      }
    }
  }, c.before));
}

// The worked round lost: its ticket file holds these bytes from offset 3 on.
const LOST = CASES.find((c) => c.name === 'round_lost');
const LOST_TICKETS = Array.from(new Uint8Array(new Float32Array([7, 12, 45, 5, 6, 1, 2, 3, 4, 8]).buffer));

test('the ticket file keeps its bytes over a reload, and the page offers it for download', () =>
  withGame(LOST.clock, async (page) => {
    await type(page, '2\r');
    await STEPS.wait(page, 'money: $ 4998');
    const played = await storedFile(page);
    assert.equal(played.length, 43);
    assert.deepEqual(played.slice(3), LOST_TICKETS);
    await reloadGame(page);
    await STEPS.row(page, '2 money: $ 5000');
    assert.deepEqual(await storedFile(page), played);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    assert.equal(download.suggestedFilename(), 'zarvell.dat');
    assert.deepEqual(Array.from(await readFile(await download.path())), played);
  }));

test('after the end the page plays again, below what the screen showed, on the same file', () =>
  withGame(LOST.clock, async (page) => {
    await type(page, '2\r');
    await STEPS.wait(page, 'money: $ 4998');
    const played = await storedFile(page);
    await type(page, '\x03');
    await STEPS.wait(page, 'Hit any key to return to system');
    await page.waitForTimeout(400);
    await type(page, 'k');
    await STEPS.exit(page, '0');
    assert.ok(await page.isVisible('#again'));
    await page.click('#again');
    await STEPS.row(page, '13 money: $ 5000');
    await STEPS.row(page, '7 sorry you lose!!');
    assert.equal(await page.evaluate(() => window.zarvell.state.runs), 2);
    assert.deepEqual(await storedFile(page), played);
  }));

test('the address in the report of an error is the same in every run, and tells the failing calls apart', () =>
  withGame('', async (page) => {
    const report = async () => {
      await type(page, '1\r');
      await STEPS.wait(page, 'Hit any key to return to system');
      return (await page.evaluate(screen)).rows.find((r) => r.includes(' at address ')).split(' at address ')[1];
    };
    await refuseStorage(page);
    const open = await report();
    assert.match(open, /^[0-9A-F]{4}:[0-9A-F]{4}$/);
    await reloadGame(page);
    assert.equal(await report(), open);
    // The close of the round fails instead.
    await inStorage(page, 'fs.rmdir(`${folder}/${file}`);');
    await reloadGame(page);
    await page.evaluate(() => {
      window.zarvell.storage().syncfs = (populate, done) => done(new Error('QuotaExceededError'));
    });
    assert.notEqual(await report(), open);
  }));

test('storage that IndexedDB refuses to write fails the close with a device error', () =>
  withGame('', async (page) => {
    await page.evaluate(() => {
      window.zarvell.storage().syncfs = (populate, done) => done(new Error('QuotaExceededError'));
    });
    await type(page, '1\r');
    await STEPS.row(page, '7');
    await STEPS.match(page, '8 ^Device I/O error in module ZARVELL  at address [0-9A-F]{4}:[0-9A-F]{4}$');
    await page.waitForTimeout(400);
    await type(page, 'k');
    await STEPS.exit(page, '255');
  }));

test('each touch button sends the bytes of its key', () =>
  withGame('', async (page) => {
    const KEYS = { Esc: 'Escape', Ins: 'Insert', '\u2190': 'ArrowLeft', '\u2192': 'ArrowRight', '\u2191': 'ArrowUp',
                   '\u2193': 'ArrowDown', Home: 'Home', End: 'End', 'Ctrl-T': 'Control+t', 'Ctrl-C': 'Control+c' };
    await page.evaluate(() => {
      window.sent = [];
      window.zarvell.terminal.onData((data) => window.sent.push(data));
    });
    const sentBy = async (act) => {
      await page.evaluate(() => { window.sent = []; });
      await act();
      return page.evaluate(() => window.sent.join(''));
    };
    const labels = await page.$$eval('#keys button', (buttons) => buttons.map((b) => b.textContent));
    assert.deepEqual(labels, Object.keys(KEYS));
    for (const [label, key] of Object.entries(KEYS)) {
      const button = await sentBy(() => page.click(`#keys button:text-is("${label}")`));
      const pressed = await sentBy(async () => {
        await page.focus('.xterm-helper-textarea');
        await page.keyboard.press(key);
      });
      assert.equal(button, pressed, label);
      assert.notEqual(button, '', label);
    }
  }));
