// The page when something fails for real, in every browser engine: a trap
// inside the game's calls and an error thrown through them end the run in
// words; the network failing each way for the page's files; keys typed
// before the game has started; Play again and a reload with the network gone.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { inEveryEngine } from './every_engine.mjs';
import {
  ASK, STEPS, assertNoPageErrors, breakAndPlayAgain, failureShown, gameFolder, openGame, seenAt, storedFile, type, until,
} from './page_steps.mjs';
import { AFTER_PRIZE, LOST, PRIZE_CLOCK, playLostRound } from './rounds.mjs';
import { ANSWERS } from './site_server.mjs';

const LOAD_LIMIT = 20000;  // web/page/load.js: what the page waits for a file
const STUCK_TIME = 10000;  // index.html: when it says page.js has not come

// Run in the page before it starts: the game's instances are kept, so that
// a test can reach into the running game's own table of functions.
function keepInstances() {
  window.instances = [];
  for (const way of ['instantiate', 'instantiateStreaming']) {
    const real = WebAssembly[way];
    WebAssembly[way] = async (...args) => {
      const made = await real.apply(WebAssembly, args);
      window.instances.push(made.instance || made);
      return made;
    };
  }
}

// Ways a run breaks down in the middle of a game, each done in the page.
const BREAKDOWNS = [
  // Every entry of the game's function table emptied: its next indirect
  // call traps, a RuntimeError raised by the game's own code.
  ['a trap in the game\'s code', () => {
    const { exports } = window.instances[window.instances.length - 1];
    const table = Object.values(exports).find((e) => e instanceof WebAssembly.Table);
    for (let i = 0; i < table.length; ++i) table.set(i, null);
  }, /RuntimeError/],
  // The terminal's write, which the game calls, throws.
  ['an error thrown through the game\'s calls', () => {
    window.zarvell.terminal.write = () => { throw new TypeError('the terminal is gone'); };
  }, /TypeError: the terminal is gone/],
];

// What the page shows of the end, and whether leaving would ask.
const endShown = () => {
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  return { ended: !document.getElementById('ended').hidden, words: document.getElementById('end-words').textContent,
           asks: event.defaultPrevented };
};

inEveryEngine((here, test) => {
  const { name, game, skipped } = here;

  for (const [what, breakIt, reason] of BREAKDOWNS) {
    test(`${what} ends the run in words, lets the file's lock go, keeps the stored file and offers Play again`,
      game(LOST.clock, async (tab) => {
        await playLostRound(tab);
        const stored = await storedFile(tab);
        await tab.evaluate(breakIt);
        await type(tab, '3\r');
        const end = await until(tab, (e) => e.ended, 'the run did not end', endShown);
        assert.match(end.words, /^Stopped by an error: the game broke down \(/);
        assert.match(end.words, reason);
        assert.equal(end.asks, false, 'leaving still asks');
        assert.deepEqual(await storedFile(tab), stored);
        // Nothing holds the file: another tab's round opens it.
        const other = await openGame(here.engine, await tab.evaluate(() => location.href));
        try {
          await type(other, '1\r');
          await STEPS.wait(other, 'money: $ 4999');
          await STEPS.wait(other, ASK);
        } finally {
          await other.close();
        }
        await tab.evaluate(() => { delete window.zarvell.terminal.write; });
        await tab.click('#again');
        // The next run starts on a line of its own, below the broken one.
        const shown = await until(tab, (s) => s.rows.filter((r) => r === 'money: $ 5000').length === 2,
                                  'no second run');
        assert.equal(shown.rows[shown.rows.lastIndexOf('money: $ 5000') + 1], ASK);
      }, [[keepInstances]]));
  }

  // The game's writes to its file are direct calls, which an emptied table
  // does not stop in the middle: a clock that fails while the file is open does.
  test('an error in the middle of a round, the file open, leaves the stored file as it was and lets its lock go',
    game(PRIZE_CLOCK, async (tab) => {
      await type(tab, '1\r');
      await STEPS.wait(tab, AFTER_PRIZE);
      await STEPS.idle(tab);
      const stored = await storedFile(tab);
      // The round opens the file, then reads the clock five times a ticket:
      // the thousandth reading, with its tickets being written in the run's
      // memory, fails.
      await tab.evaluate(() => {
        const read = Date.prototype.getHours;
        let readings = 0;
        Date.prototype.getHours = function () {
          readings += 1;
          if (readings === 1000) throw new RangeError('the clock is gone');
          return read.call(this);
        };
      });
      await type(tab, '100000\r');
      const end = await until(tab, (e) => e.ended, 'the run did not end', endShown);
      assert.match(end.words, /^Stopped by an error: the game broke down \(RangeError: the clock is gone\)/);
      assert.deepEqual(await storedFile(tab), stored);
      const other = await openGame(here.engine, await tab.evaluate(() => location.href));
      try {
        await type(other, '1\r');
        await STEPS.wait(other, AFTER_PRIZE);
      } finally {
        await other.close();
      }
    }));

  // Each way the network fails a file of the page, with the words it must
  // show; the limit says how long the page may take to say it.
  const NETWORK = [
    ['zarvell.wasm\'s connection reset', 'zarvell.wasm', ANSWERS.reset, /zarvell\.wasm did not load: the connection failed/],
    ['zarvell.wasm never answered', 'zarvell.wasm', ANSWERS.silent,
     /zarvell\.wasm did not load: no answer within 20 seconds/, LOAD_LIMIT],
    ['xterm.js\'s connection reset', 'xterm.js', ANSWERS.reset, /xterm\.js did not load: the connection failed/],
    ['xterm.css never answered', 'xterm.css', ANSWERS.silent,
     /xterm\.css did not load: no answer within 20 seconds/, LOAD_LIMIT],
    ['zarvell.js never answered', 'zarvell.js', ANSWERS.silent,
     /zarvell\.js did not load: no answer within 20 seconds/, LOAD_LIMIT],
  ];
  // In parallel, as each waits out its limit in a tab of its own (not in
  // WebKit, whose driver has one window at a time).
  describe('the network failing', { concurrency: name !== 'webkit' }, () => {
    for (const [what, file, answer, words, limit = 0] of NETWORK) networkTest(what, file, answer, words, limit);
  });
  function networkTest(what, file, answer, words, limit) {
    test(`with ${what} the page says so in words`, async (t) => {
      if (skipped(t)) return;
      const shown = await seenAt(here.engine, gameFolder(here.site, '', [], { [file]: answer }), (s) => s.shown,
                                 'no failure shown', failureShown, limit + 10000);
      assert.match(shown.text, words);
      assert.equal(shown.terminal, false);
    });
  }

  test('while the game\'s code comes the page shows how much has come, and when it stops coming says so', async (t) => {
    if (skipped(t)) return;
    const tab = await here.engine.newTab();
    try {
      await tab.start(gameFolder(here.site, '', [], { 'zarvell.wasm': ANSWERS.cutAfter(100000) }));
      const loading = await until(tab, (s) => /Loading the game: [1-9]\d%/.test(s.loading), 'no progress shown',
                                  failureShown);
      const percent = Number(loading.loading.match(/(\d+)%/)[1]);
      assert.ok(percent >= 40 && percent < 100, loading.loading);
      const shown = await until(tab, (s) => s.shown, 'no failure shown', failureShown, undefined, LOAD_LIMIT + 10000);
      assert.match(shown.text, /zarvell\.wasm did not load: no answer within 20 seconds/);
    } finally {
      await tab.close();
    }
  });

  test('without page.js the page says that its script has not come', async (t) => {
    if (skipped(t)) return;
    const shown = await seenAt(here.engine, gameFolder(here.site, '', [], { 'page.js': null }), (s) => s.stuck,
                               'nothing said', failureShown, STUCK_TIME + 10000);
    assert.match(shown.stuckText, /page's script \(page\.js\) has not come/);
  });

  test('keys typed before the game has started are its first keys, as a terminal keeps them', async (t) => {
    if (skipped(t)) return;
    const address = gameFolder(here.site, LOST.clock, [], { 'zarvell.wasm': ANSWERS.held });
    const tab = await here.engine.newTab();
    try {
      await tab.start(address);
      await until(tab, (ready) => ready, 'no terminal', () => Boolean(window.zarvell && window.zarvell.terminal));
      await type(tab, '2\r');
      here.site.release(address, 'zarvell.wasm');
      await STEPS.wait(tab, 'money: $ 4998');
      await assertNoPageErrors(tab);
    } finally {
      await tab.close();
    }
  });

  test('the first visit\'s page is its worker\'s, and with the network gone Play again and a reload play on',
    async (t) => {
      if (skipped(t)) return;
      const address = gameFolder(here.site, LOST.clock);
      const tab = await openGame(here.engine, address);
      try {
        const worker = await tab.evaluate(() => Boolean(navigator.serviceWorker));
        if (worker) {
          await until(tab, (c) => c, 'the first visit\'s page is no worker\'s',
                      () => Boolean(navigator.serviceWorker.controller));
        } else {
          t.diagnostic(`${name} has no service workers here: Play again only`);
        }
        here.site.cutOff(address);
        await playLostRound(tab);
        await breakAndPlayAgain(tab);
        await type(tab, '1\r');
        await STEPS.wait(tab, 'money: $ 4999');
        if (!worker) return;
        await tab.reload();
        await STEPS.wait(tab, ASK);
      } finally {
        await tab.close();
      }
    });
});
