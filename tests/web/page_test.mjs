// The page around the game, in every browser engine: its keys and focus, what
// it says when it cannot start, the bell, full screen, the question before
// leaving, its size, the screen reader mode and the words of the ends.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { test } from 'node:test';

import { inEveryEngine } from './every_engine.mjs';
import {
  ASK, STEPS, breakAndPlayAgain, eventually, gameFolder, openGame, reloadGame, seenAt, sleep, storeFile, type, until,
} from './page_steps.mjs';
import { readScreenCase } from './screen_cases.mjs';
import { ROOT, SITE } from './site_server.mjs';

const caseClock = (name) => readScreenCase(join(ROOT, 'tests', 'screen', 'cases', `${name}.txt`)).clock;

// The touch row's buttons and the keys of a keyboard that send the same.
const TOUCH_KEYS = {
  Esc: 'Escape', Ins: 'Insert', Del: 'Delete', Tab: 'Tab', '\u2190': 'ArrowLeft', '\u2192': 'ArrowRight',
  '\u2191': 'ArrowUp', '\u2193': 'ArrowDown', Home: 'Home', End: 'End', 'Ctrl-\u2190': 'Control+ArrowLeft',
  'Ctrl-\u2192': 'Control+ArrowRight', 'Ctrl-End': 'Control+End', 'Ctrl-T': 'Control+t', 'Ctrl-C': 'Control+c',
};

// Run in the page before it starts: what the terminal hands on is counted.
function countSent() {
  window.sent = [];
  addEventListener('DOMContentLoaded', () => {
    const poll = setInterval(() => {
      if (!window.zarvell || !window.zarvell.terminal) return;
      clearInterval(poll);
      window.zarvell.terminal.onData((data) => window.sent.push(data));
    }, 5);
  });
}

// Run in the page before it starts: the file link's download is cancelled,
// its own handler still runs. What a browser does with a download is its
// own (WebKit's MiniBrowser opens a bar that shrinks the page, moving the
// controls while the next click is aimed at them).
function cancelDownloads() {
  addEventListener('DOMContentLoaded', () => {
    document.getElementById('download').addEventListener('click', (event) => event.preventDefault());
  });
}

const focusedElement = () => {
  const e = document.activeElement;
  return e.classList.contains('xterm-helper-textarea') ? 'terminal' : e.id || e.textContent;
};

// Run in the page before it starts: tones and flashes of the bell, and
// the keyboard lock, are counted.
function countBellAndLock() {
  window.tones = 0;
  window.flashes = 0;
  window.AudioContext = class {
    constructor() { this.currentTime = 0; this.destination = {}; }
    createOscillator() {
      return { frequency: {}, connect: (n) => n, start: () => { window.tones += 1; }, stop: () => {} };
    }
    createGain() { return { gain: {}, connect: (n) => n }; }
  };
  new MutationObserver((changes) => {
    for (const c of changes) if (c.target.id === 'terminal' && c.target.classList.contains('flash')) window.flashes += 1;
  }).observe(document, { attributes: true, attributeFilter: ['class'], subtree: true });
  window.keyboardLocks = 0;
  if (navigator.keyboard) navigator.keyboard.lock = async () => { window.keyboardLocks += 1; };
}

const WASM = () => readFileSync(join(SITE, 'zarvell.wasm'));

inEveryEngine((here) => {
  const { name, game, skipped } = here;

  test('each touch button sends the bytes of its key', game('', async (tab) => {
    const labels = await tab.evaluate(() => [...document.querySelectorAll('#keys button')].map((b) => b.textContent));
    assert.deepEqual(labels, Object.keys(TOUCH_KEYS));
    const sentBy = async (act) => {
      await tab.evaluate(() => { window.sent = []; });
      await act();
      await sleep(30);
      return tab.evaluate(() => window.sent.join(''));
    };
    for (const [index, [label, key]] of Object.entries(TOUCH_KEYS).entries()) {
      const button = await sentBy(() => tab.click(`#keys button:nth-child(${index + 1})`));
      assert.equal(await tab.evaluate(focusedElement), 'terminal', `${label} leaves the focus on the terminal`);
      const pressed = await sentBy(() => tab.press(key));
      assert.equal(button, pressed, label);
      assert.notEqual(button, '', label);
    }
  }, [[countSent]]));

  test('every control gives the keys back to the terminal, and F2 takes them out of it without a key',
    game(caseClock('round_lost'), async (tab) => {
      await type(tab, '2\r');
      await STEPS.wait(tab, 'money: $ 4998');
      // The link to the stored file takes the place of a longer text, which
      // moves the controls after it: a click aimed before that lands beside.
      await until(tab, (shown) => shown, 'the link to the file is not shown',
                  () => !document.getElementById('download').hidden);
      for (const control of ['#mute', '#reader', '#download', '#mute', '#reader']) {
        await tab.evaluate(() => document.querySelector('#keys button').focus());
        await tab.click(control);
        await until(tab, (f) => f === 'terminal', `${control} keeps the focus`, focusedElement);
      }
      await tab.evaluate(() => { window.sent = []; });
      await tab.press('F2');
      assert.equal(await tab.evaluate(focusedElement), 'Esc');
      await tab.press('Tab');
      assert.equal(await tab.evaluate(focusedElement), 'Ins');
      assert.deepEqual(await tab.evaluate(() => window.sent), []);
      await breakAndPlayAgain(tab);
      assert.equal(await tab.evaluate(focusedElement), 'terminal');
    }, [[countSent], [cancelDownloads]]));

  // Each way the page can fail to start, with the words it must show.
  const LOAD_FAILURES = [
    ['no WebAssembly', [[() => { delete window.WebAssembly; }]], {}, /runs no WebAssembly/],
    ['zarvell.wasm missing', [], { 'zarvell.wasm': null }, /zarvell\.wasm did not load: the server answered 404/],
    ['zarvell.wasm cut short', [], { 'zarvell.wasm': 'short' }, /zarvell\.wasm is damaged/],
    ['zarvell.js missing', [], { 'zarvell.js': null }, /zarvell\.js did not load: the server answered 404/],
    ['xterm.js missing', [], { 'xterm.js': null }, /xterm\.js did not load: the server answered 404/],
    ['xterm.css missing', [], { 'xterm.css': null }, /xterm\.css did not load: the server answered 404/],
    ['page.css missing', [], { 'page.css': null }, /page\.css did not load: the server answered 404/],
  ];
  for (const [what, inits, files, words] of LOAD_FAILURES) {
    test(`with ${what} the page says what failed instead of showing a terminal`, async (t) => {
      if (skipped(t)) return;
      const cut = Object.fromEntries(Object.entries(files).map(([f, v]) => [f, v === 'short' ? WASM().subarray(0, 4000) : v]));
      const shown = await seenAt(here.engine, gameFolder(here.site, '', inits, cut), (s) => s.shown, 'no failure shown');
      assert.match(shown.text, words);
      assert.equal(shown.terminal, false);
    });
  }

  test('opened from a file, the page says to serve the folder', async (t) => {
    if (skipped(t)) return;
    const shown = await seenAt(here.engine, `file://${SITE}/index.html`, (s) => s.shown, 'no failure shown');
    assert.match(shown.text, /opened from a file.*serve the folder.*scripts\/web/);
  });

  test('without JavaScript the page says it is needed', async (t) => {
    if (skipped(t)) return;
    if (!here.engine.has.cdp) {
      t.skip(`${name} cannot switch JavaScript off for one page from here`);
      return;
    }
    const tab = await here.engine.newTab();
    try {
      await tab.cdp('Emulation.setScriptExecutionDisabled', { value: true });
      await tab.goto(gameFolder(here.site));
      assert.match(await tab.page.locator('noscript p').innerText(), /with JavaScript/);
      assert.ok(await tab.page.locator('noscript p').isVisible());
    } finally {
      await tab.close();
    }
  });

  test('the bell sounds and flashes the terminal; muted it only flashes, and the mute is remembered',
    game('', async (tab) => {
      const bell = async (n) => {
        await type(tab, '\x1b[A');
        await STEPS.bells(tab, String(n));
        return tab.evaluate(() => ({ tones: window.tones, flashes: window.flashes }));
      };
      assert.deepEqual(await bell(1), { tones: 1, flashes: 1 });
      await tab.click('#mute');
      assert.deepEqual(await bell(2), { tones: 1, flashes: 2 });
      await reloadGame(tab);
      assert.equal(await tab.evaluate(() => document.getElementById('mute').checked), true);
      assert.deepEqual(await bell(1), { tones: 0, flashes: 1 });
    }, [[countBellAndLock]]));

  test('full screen takes the keyboard lock where the browser has one', game('', async (tab, t) => {
    await tab.click('#full-screen');
    const state = await until(tab, (s) => s.full || s.notice, 'full screen neither came nor was refused', () => ({
      full: Boolean(document.fullscreenElement), notice: document.getElementById('notice').textContent,
    }));
    if (!state.full) {
      t.skip(`${name} refuses full screen here: ${state.notice}`);
      return;
    }
    // The page takes the lock, then gives the keys back, once full screen
    // has come.
    await until(tab, (f) => f === 'terminal', 'full screen does not give the keys back', focusedElement);
    const lock = await tab.evaluate(() => ({ has: Boolean(navigator.keyboard), taken: window.keyboardLocks }));
    assert.equal(lock.taken, lock.has ? 1 : 0);
    if (!lock.has) t.diagnostic(`${name} has no keyboard lock`);
  }, [[countBellAndLock]]));

  test('leaving the page asks first while a game is being played, and not after its end', game('', async (tab) => {
    const asks = () => tab.evaluate(() => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.equal(await asks(), true);
    await type(tab, '\x03');
    await STEPS.wait(tab, 'Hit any key to return to system');
    await STEPS.idle(tab);
    await type(tab, 'k');
    await STEPS.exit(tab, '0');
    assert.equal(await asks(), false);
  }));

  // Viewports of a phone upright and on its side, a laptop and a desktop.
  const VIEWPORTS = [[390, 844], [844, 390], [1280, 720], [1920, 1080]];
  // Zoomed in (where the engine lets the test zoom): the viewport has
  // fewer CSS pixels, each of several device pixels.
  const ZOOMED = [[1920, 1080, 2], [1920, 1080, 5], [390, 844, 2]];
  const SMALLEST_FONT = 4;
  // How far the terminal and the rows below it stay inside the viewport
  // (negative: how far they reach out), at the font size given.
  function roomAt(size) {
    const { terminal } = window.zarvell;
    const kept = terminal.options.fontSize;
    terminal.options.fontSize = size;
    const rects = ['terminal', 'keys', 'controls', 'notice'].map((id) => document.getElementById(id).getBoundingClientRect());
    const room = [document.documentElement.clientWidth - Math.max(...rects.map((r) => r.right)),
                  innerHeight - Math.max(...rects.map((r) => r.bottom + scrollY))];
    terminal.options.fontSize = kept;
    return room;
  }
  // Waits until the viewport and the font stay as they are for a while.
  async function settled(tab) {
    const now = () => tab.evaluate(() => [innerWidth, innerHeight, window.zarvell.terminal.options.fontSize].join());
    let last = await now();
    for (let same = 0; same < 3;) {
      await sleep(100);
      const next = await now();
      same = next === last ? same + 1 : 0;
      last = next;
    }
  }
  test('the terminal takes the largest font at which it and the buttons fit the viewport', game('', async (tab, t) => {
    if (!tab.resize) {
      t.skip(`${name} cannot set the viewport here`);
      return;
    }
    const fonts = [];
    const sizes = [];
    for (const [width, height] of VIEWPORTS) {
      // A window may not shrink all the way (WebKit's keeps its toolbar's
      // width): the viewport is what the page got.
      await tab.resize(width, height);
      await settled(tab);
      const font = await tab.evaluate(() => window.zarvell.terminal.options.fontSize);
      const fits = await tab.evaluate(roomAt, font);
      const got = (await tab.evaluate(() => [innerWidth, innerHeight])).join('x');
      // A window that did not get room even for the smallest font (WebKit's,
      // on a busy machine) keeps that one.
      assert.ok((fits[0] >= 0 && fits[1] >= 0) || font === SMALLEST_FONT,
                `${width}x${height} (${got}): font ${font} leaves ${fits}`);
      const larger = await tab.evaluate(roomAt, font + 1);
      assert.ok(larger[0] < 8 || larger[1] < 8, `${width}x${height}: font ${font + 1} fits too (${larger})`);
      fonts.push(font);
      sizes.push(got);
    }
    t.diagnostic(`fonts ${fonts} at ${sizes}`);
    assert.ok(fonts[3] > fonts[2], `fonts ${fonts}`);
    if (!here.engine.has.cdp) return;
    try {
      for (const [width, height, zoom] of ZOOMED) {
        await tab.cdp('Emulation.setDeviceMetricsOverride', {
          width: Math.round(width / zoom), height: Math.round(height / zoom), deviceScaleFactor: zoom, mobile: false });
        await settled(tab);
        const font = await tab.evaluate(() => window.zarvell.terminal.options.fontSize);
        const fits = await tab.evaluate(roomAt, font);
        assert.ok(fits[0] >= 0 && fits[1] >= 0, `${width}x${height} at ${zoom}x: font ${font} leaves ${fits}`);
        const larger = await tab.evaluate(roomAt, font + 1);
        assert.ok(larger[0] < 8 || larger[1] < 8, `${width}x${height} at ${zoom}x: font ${font + 1} fits too (${larger})`);
      }
    } finally {
      await tab.cdp('Emulation.clearDeviceMetricsOverride', {});
    }
  }));

  // The accessibility tree where the engine gives it (Chromium); elsewhere the
  // part of the page that the terminal makes for it, which is what the tree
  // is built from.
  test('the screen reader mode puts the game\'s lines in the accessibility tree, and is remembered', async (t) => {
    if (skipped(t)) return;
    const tab = await openGame(here.engine, gameFolder(here.site));
    const heard = here.engine.has.cdp ? async () => {
      const { nodes } = await tab.cdp('Accessibility.getFullAXTree', {});
      return nodes.some((n) => !n.ignored && String(n.name && n.name.value).includes(ASK));
    } : () => tab.evaluate((text) => {
      const tree = document.querySelector('.xterm-accessibility-tree');
      return Boolean(tree) && tree.textContent.includes(text);
    }, ASK);
    if (!here.engine.has.cdp) t.diagnostic(`${name}: the terminal's rows for the tree, not the tree itself`);
    try {
      assert.equal(await heard(), false);
      await tab.click('#reader');
      await eventually(heard, 'the lines are not in the tree');
      await reloadGame(tab);
      assert.equal(await tab.evaluate(() => document.getElementById('reader').checked), true);
      await eventually(heard, 'the mode was not remembered');
    } finally {
      await tab.evaluate(() => localStorage.clear());
      await tab.close();
    }
  });

  test('in screen reader mode the live region says the game\'s lines one by one, its question as it waits',
    game(caseClock('round_lost'), async (tab) => {
      const said = () => [...document.querySelectorAll('#spoken p')].map((p) => p.textContent);
      await tab.click('#reader');
      await type(tab, '2\r');
      await STEPS.wait(tab, 'money: $ 4998');
      const lines = await until(tab, (l) => l[l.length - 1] === ASK, 'the question was not said', said);
      assert.deepEqual(lines.slice(-8), ['2', 'winning numbers!: 12  7  99  0  45', 'match 3 # 1 |||numbers: 7  12  45  5  6',
                                         'winning numbers!: 12  7  99  0  45', 'sorry you lose!!', 'zarvell',
                                         'money: $ 4998', ASK]);
      // The terminal's own region, whose lines run together, says nothing.
      assert.equal(await tab.evaluate(() => getComputedStyle(document.querySelector('.live-region')).display), 'none');
    }));

  // The ends in words, as the page says them below the terminal. The text
  // of the break typed as a count (pasted, and rewritten by an insert in
  // front of it) is no break.
  const ENDS = [
    ['game_over', async (tab) => type(tab, '5000\r'), 'Game over. (exit code 0)'],
    ['game_over', async (tab) => {
      await type(tab, '*Break*\x1b[H\x1b[2~1\r');
      await STEPS.wait(tab, 'Redo from start');
      await type(tab, '5000\r');
    }, 'Game over. (exit code 0)', ' after "*Break*" was typed'],
    ['round_lost', async (tab) => {
      await type(tab, '\x03');
      await STEPS.wait(tab, 'Hit any key');
      await STEPS.idle(tab);
      await type(tab, 'k');
    }, 'Stopped with Ctrl-C. (exit code 0)'],
    ['storage_refused', async (tab) => {
      await storeFile(tab, 'folder');
      await reloadGame(tab);
      await type(tab, '1\r');
      await STEPS.wait(tab, 'Hit any key');
      await STEPS.idle(tab);
      await type(tab, 'k');
    }, 'Stopped by an error. (exit code 255)'],
  ];
  for (const [clockOf, end, words, when = ''] of ENDS) {
    test(`the page says "${words}"${when}`, game(caseClock(clockOf), async (tab) => {
      await end(tab);
      const said = await until(tab, (s) => s !== '', 'no end said', () =>
        (document.getElementById('ended').hidden ? '' : document.getElementById('end-words').textContent));
      assert.equal(said, words);
    }));
  }
});

// The help's table of keys is the README's, row by row.
test('the help lists the keys as the README does', () => {
  const page = readFileSync(join(ROOT, 'web', 'index.html'), 'utf8');
  const readme = readFileSync(join(ROOT, 'README.md'), 'utf8');
  const table = readme.slice(readme.indexOf('### Keys'));
  const rows = [...table.matchAll(/^\| ([^|]+?) \| ([^|]+?) \|$/gm)].slice(1, 12)
    .map(([, key, action]) => [key.replaceAll('\\\\', '\\'), action]);
  const help = [...page.matchAll(/<tr><th scope="row">(.*?)<\/th><td>(.*?)<\/td><\/tr>/g)].map(([, k, a]) => [k, a]);
  assert.deepEqual(help, rows);
});
