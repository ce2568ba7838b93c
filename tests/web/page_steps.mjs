// Playing the page from a test, in any engine (engines.mjs): what its
// terminal shows, waits for a screen, typed keys, and the steps of the
// screen cases (tests/screen/cases).
import assert from 'node:assert/strict';

import { fixClock } from './fake_clock.mjs';
import { unescapeKeys } from './screen_cases.mjs';

const CHECK_TIME = 10000;
export const ASK = 'enter amount of tickets?';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Run in the page before its own scripts: what goes wrong there is kept for
// the test to see, unless the page takes it (its listener, which comes
// later, prevents the default).
export function keepErrors() {
  window.pageErrors = [];
  const keep = (event, text) => setTimeout(() => { if (!event.defaultPrevented) window.pageErrors.push(text); });
  window.addEventListener('error', (e) => keep(e, `${e.message}`));
  window.addEventListener('unhandledrejection', (e) => keep(e, `${e.reason}`));
  document.addEventListener('securitypolicyviolation', (e) => window.pageErrors.push(`CSP: ${e.violatedDirective}`));
}

// What the page's terminal shows.
export function screen() {
  const { terminal, state } = window.zarvell;
  if (!terminal) return { rows: [], reverse: [], cursor: [0, 0], exitCode: null, failure: window.zarvell.failure };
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
  return { rows, reverse, cursor: [buffer.cursorY + 1, buffer.cursorX + 1], exitCode: state.exitCode, idle: state.idle,
           end: state.end, bells: window.zarvell.bells, failure: window.zarvell.failure,
           cursorShown: !coreService.isCursorHidden,
           cursorStyle: coreService.decPrivateModes.cursorStyle ?? terminal.options.cursorStyle };
}

// An init script: the page's terminal shows `text` ahead of the game's first
// output, as a shell leaves its screen before the game starts.
export function writeBefore(text) {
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

// Polls `probe` (with `arg`) in the page until `holds` says yes; fails with
// the screen after `time` ms.
export async function until(tab, holds, what, probe = screen, arg = undefined, time = CHECK_TIME) {
  const end = Date.now() + time;
  for (;;) {
    const shown = await tab.evaluate(probe, arg).catch(() => null);
    if (shown && holds(shown)) return shown;
    if (Date.now() > end) {
      const rows = shown && shown.rows ? shown.rows.join('\n') : JSON.stringify(shown);
      assert.fail(`${what}; the screen:\n${rows}`);
    }
    await sleep(20);
  }
}

// What the page says when it does not start: its failure box, the words
// for a page.js that never came, and the progress of the load.
export function failureShown() {
  const box = document.getElementById('failure');
  const stuck = document.getElementById('stuck');
  return { shown: !box.hidden, text: box.textContent, terminal: !document.getElementById('terminal').hidden,
           stuck: Boolean(stuck) && getComputedStyle(stuck).visibility === 'visible',
           stuckText: stuck ? stuck.textContent : '', loading: document.getElementById('loading')?.textContent };
}

// Opens url in a fresh tab without waiting for its load, and waits (up to
// `time` ms) until `probe` there says what `holds` wants: what it said.
export async function seenAt(engine, url, holds, what, probe = failureShown, time = CHECK_TIME) {
  const tab = await engine.newTab();
  try {
    await tab.start(url);
    return await until(tab, holds, what, probe, undefined, time);
  } finally {
    await tab.close();
  }
}

// Polls `check` (here, not in the page) until it resolves true.
export async function eventually(check, what) {
  const end = Date.now() + CHECK_TIME;
  while (!await check()) {
    if (Date.now() > end) assert.fail(what);
    await sleep(50);
  }
}

export function type(tab, bytes) {
  return tab.evaluate((b) => window.zarvell.terminal.input(b, true), bytes);
}

const shows = (s, text) => s.rows.join('\n').includes(text);

export const STEPS = {
  wait: (tab, a) => until(tab, (s) => shows(s, a), `no "${a}"`),
  keys: (tab, a) => type(tab, unescapeKeys(a)),
  idle: (tab) => until(tab, (s) => s.idle, 'the game does not wait for a key'),
  row: (tab, a) => {
    const [, n, text = ''] = a.match(/^(\d+) ?(.*)$/);
    return until(tab, (s) => s.rows[n - 1] === text, `row ${n} is not "${text}"`);
  },
  match: (tab, a) => {
    const [, n, pattern] = a.match(/^(\d+) (.*)$/);
    return until(tab, (s) => new RegExp(pattern).test(s.rows[n - 1]), `row ${n} does not match ${pattern}`);
  },
  cursor: (tab, a) => until(tab, cursorHolds(a), `the cursor is not ${a}`),
  style: (tab, a) => {
    const [, n, cells] = a.match(/^(\d+) (.*)$/);
    return until(tab, (s) => s.reverse[n - 1].slice(0, cells.length) === cells, `row ${n}'s cells are not ${cells}`);
  },
  bells: (tab, a) => until(tab, (s) => s.bells === Number(a), `the bell did not ring ${a} times in all`),
  running: async (tab) => assert.equal((await tab.evaluate(screen)).exitCode, null, 'the game has ended'),
  exit: (tab, a) => until(tab, (s) => s.exitCode === Number(a), `no end with exit code ${a}`),
};

export async function playSteps(tab, steps) {
  for (const step of steps) {
    const play = STEPS[step.verb];
    assert.ok(play, `line ${step.line}: unknown step ${step.verb}`);
    try {
      await play(tab, step.argument);
    } catch (error) {
      error.message = `line ${step.line} (${step.verb} ${step.argument}): ${error.message}`;
      throw error;
    }
  }
}

// The address of a fresh folder of the site whose page has the clock fixed
// (when given) and whatever else `inits` set up before it starts.
export function gameFolder(site, clock = '', inits = [], files = {}) {
  return site.folder([[keepErrors], ...(clock ? [[fixClock, clock]] : []), ...inits], files);
}

// Opens the page at url and waits for the game's first question.
export async function openGame(engine, url) {
  const tab = await engine.newTab();
  await tab.goto(url);
  await STEPS.wait(tab, ASK);
  return tab;
}

export async function reloadGame(tab) {
  await tab.reload();
  await STEPS.wait(tab, ASK);
}

// Ctrl-C, the key the game then waits for, and "Play again": the second
// run's first question.
export async function breakAndPlayAgain(tab) {
  await type(tab, '\x03');
  await STEPS.wait(tab, 'Hit any key to return to system');
  await STEPS.idle(tab);
  await type(tab, 'k');
  await STEPS.exit(tab, '0');
  await tab.click('#again');
  await STEPS.row(tab, '13 money: $ 5000');
}

export async function assertNoPageErrors(tab) {
  assert.deepEqual(await tab.evaluate(() => window.pageErrors), []);
}

// The stored record of the ticket file: its bytes as an array, 'folder', or
// null when there is none.
export async function storedFile(tab) {
  return tab.evaluate(async () => {
    const record = await window.zarvell.storage.read(window.zarvell.file);
    return record instanceof Uint8Array ? Array.from(record) : record === undefined ? null : record;
  });
}

export function storeFile(tab, record) {
  return tab.evaluate(async (r) => {
    const value = Array.isArray(r) ? Uint8Array.from(r) : r === null ? undefined : r;
    return (await window.zarvell.storage.write(window.zarvell.file, value)).ok;
  }, record);
}
