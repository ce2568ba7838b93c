// The ticket file in the browser's storage, in every browser engine: kept over
// reloads and runs, written back at each close (a failure is the close's
// device error, never a hang), read afresh at each open, locked between two
// tabs, a file of each copy of the site, and a game that plays on when the
// browser gives no storage at all.
import assert from 'node:assert/strict';
import { inEveryEngine } from './every_engine.mjs';
import {
  ASK, STEPS, breakAndPlayAgain, gameFolder, openGame, reloadGame, screen, storeFile, storedFile, type, until,
} from './page_steps.mjs';
import {
  LOST, LOST_TICKETS, PRIZE_CLOCK, endAfterReport, keptApart, playLostRound, reported,
} from './rounds.mjs';

// Ways the browser's storage fails a write, each set up in the page before
// a round: the transaction aborts after the write (a full quota), the write
// is refused outright.
const WRITE_FAULTS = {
  'the transaction aborts': () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      // After the write itself succeeded, as a commit over the quota does:
      // no request fails, only the transaction.
      request.addEventListener('success', () => this.transaction.abort());
      return request;
    };
  },
  'the write throws': () => {
    IDBObjectStore.prototype.put = () => { throw new DOMException('refused', 'DataError'); };
  },
};
// The database gone (site data cleared while the page is open): no read either.
const DATABASE_GONE = () => {
  IDBDatabase.prototype.transaction = () => { throw new DOMException('closed', 'InvalidStateError'); };
};

// Browsers that give a page no storage: each set up before the page starts.
const NO_STORAGE = {
  'no IndexedDB at all': () => { delete window.indexedDB; Object.defineProperty(window, 'indexedDB', { value: undefined }); },
  'site data blocked (the open throws)': () => {
    IDBFactory.prototype.open = () => { throw new DOMException('blocked', 'SecurityError'); };
  },
  'site data blocked (the open fails)': () => {
    IDBFactory.prototype.open = function () {
      const request = {};
      setTimeout(() => { request.error = new DOMException('blocked', 'UnknownError'); request.onerror?.(); });
      return request;
    };
  },
};

inEveryEngine((here, test) => {
  const { name, game: withGame, skipped } = here;

  test('the ticket file keeps its bytes over a reload, and the link gives the file as last stored',
    withGame(LOST.clock, async (tab) => {
      const linkFile = () => tab.evaluate(async () => {
        const link = document.getElementById('download');
        return link.hidden ? null : link.href;
      });
      assert.equal(await linkFile(), null);
      await playLostRound(tab);
      const played = await storedFile(tab);
      assert.equal(played.length, 43);
      assert.deepEqual(played.slice(3), LOST_TICKETS);
      const first = await linkFile();
      assert.match(first, /^blob:/);
      await reloadGame(tab);
      await STEPS.row(tab, '2 money: $ 5000');
      assert.deepEqual(await storedFile(tab), played);
      // A second round stores the file again: the link follows.
      await type(tab, '1\r');
      await STEPS.wait(tab, 'money: $ 4999');
      await STEPS.wait(tab, ASK);
      const second = await linkFile();
      assert.match(second, /^blob:/);
      assert.notEqual(second, first);
      if (tab.page && name === 'chromium') {
        const { readFile } = await import('node:fs/promises');
        const [download] = await Promise.all([tab.page.waitForEvent('download'), tab.click('#download')]);
        assert.equal(download.suggestedFilename(), 'zarvell.dat');
        assert.deepEqual(Array.from(await readFile(await download.path())), await storedFile(tab));
      }
    }));

  test('after the end the page plays again, below what the screen showed, on the same file',
    withGame(LOST.clock, async (tab) => {
      await playLostRound(tab);
      const played = await storedFile(tab);
      await breakAndPlayAgain(tab);
      await STEPS.row(tab, '7 sorry you lose!!');
      assert.equal(await tab.evaluate(() => window.zarvell.state.runs), 2);
      assert.deepEqual(await storedFile(tab), played);
    }));

  test('the address in the report of an error is the same in every run, and tells the failing calls apart',
    withGame('', async (tab) => {
      const report = async () => {
        await type(tab, '1\r');
        await STEPS.wait(tab, 'Hit any key to return to system');
        return (await tab.evaluate(screen)).rows.find((r) => r.includes(' at address ')).split(' at address ')[1];
      };
      await storeFile(tab, 'folder');
      await reloadGame(tab);
      const open = await report();
      assert.match(open, /^[0-9A-F]{4}:[0-9A-F]{4}$/);
      await reloadGame(tab);
      assert.equal(await report(), open);
      // The close of the round fails instead.
      await storeFile(tab, []);
      await reloadGame(tab);
      await tab.evaluate(WRITE_FAULTS['the transaction aborts']);
      assert.notEqual(await report(), open);
    }));

  for (const [fault, setUp] of Object.entries(WRITE_FAULTS)) {
    test(`storage that fails a write (${fault}) fails the close with a device error, and the game ends`,
      withGame(LOST.clock, async (tab) => {
        await playLostRound(tab);
        await tab.evaluate(setUp);
        await type(tab, '1\r');
        // The round is played; the close at its end fails.
        await STEPS.match(tab, '13 sorry you lose!!|winning ticket');
        assert.equal(await reported(tab, 'Device I/O error'), 15);
        await STEPS.row(tab, '14');
        await endAfterReport(tab);
      }));
  }

  const OPEN_FAULTS = { 'a file that cannot be created': WRITE_FAULTS['the transaction aborts'],
                        'a database that is gone': DATABASE_GONE };
  for (const [fault, setUp] of Object.entries(OPEN_FAULTS)) {
    test(`storage with ${fault} fails the open with a device error`, withGame('', async (tab) => {
      await tab.evaluate(setUp);
      await type(tab, '1\r');
      assert.equal(await reported(tab, 'Device I/O error'), 5);
      await endAfterReport(tab);
    }));
  }

  test('a full storage quota fails the close with a device error instead of stopping the game', async (t) => {
    if (skipped(t)) return undefined;
    if (!here.engine.has.cdp) return t.skip(`${name} has no way to set the storage quota from outside`);
    const tab = await here.engine.newTab();
    // An origin of its own, whose storage no other test has used: the
    // browser keeps what it knows of an origin's quota for a while.
    const url = gameFolder(here.site).replace('127.0.0.1', 'localhost');
    const { origin } = new URL(url);
    try {
      await tab.cdp('Storage.overrideQuotaForOrigin', { origin, quotaSize: 4096 });
      await tab.goto(url);
      await STEPS.wait(tab, ASK);
      // Enough tickets that the file outgrows the quota.
      await type(tab, '4000\r');
      await reported(tab, 'Device I/O error');
      await endAfterReport(tab);
    } finally {
      await tab.cdp('Storage.overrideQuotaForOrigin', { origin });
      await tab.close();
    }
    return undefined;
  });

  for (const [kind, setUp] of Object.entries(NO_STORAGE)) {
    test(`with ${kind} the game plays on a file in the page, and the page says it is not kept`,
      withGame(LOST.clock, async (tab) => {
        const notice = await tab.evaluate(() => document.getElementById('notice').textContent);
        assert.match(notice, /not kept across reloads/);
        await playLostRound(tab);
        const played = await storedFile(tab);
        assert.deepEqual(played.slice(3), LOST_TICKETS);
        // A second round opens it again, in the same run and in the next.
        await breakAndPlayAgain(tab);
        await type(tab, '1\r');
        await STEPS.wait(tab, 'money: $ 4999');
        assert.equal((await storedFile(tab)).length, 43);
        await reloadGame(tab);
        assert.equal(await storedFile(tab), null);
      }, [[setUp]]));
  }

  test('two tabs share the file as two games in one folder do: what one stored, the other reads at its open',
    async (t) => {
      if (skipped(t)) return undefined;
      const folder = gameFolder(here.site, LOST.clock);
      const earlier = await openGame(here.engine, folder);
      const later = await openGame(here.engine, folder);
      try {
        // Each has played once; then the later one stores two tickets.
        await type(earlier, '1\r');
        await STEPS.wait(earlier, 'money: $ 4999');
        await STEPS.wait(earlier, ASK);
        await playLostRound(later);
        const played = await storedFile(later);
        await type(earlier, '1\r');
        await STEPS.wait(earlier, 'money: $ 4998');
        await STEPS.wait(earlier, ASK);
        // One ticket written over the first of two: the second stays.
        const stored = await storedFile(earlier);
        assert.equal(stored.length, 43);
        assert.deepEqual(stored.slice(23), played.slice(23));
      } finally {
        await earlier.close();
        await later.close();
      }
      return undefined;
    });

  test('while another tab plays a round, an open is refused as a sharing violation, and plays once it is done',
    async (t) => {
      if (skipped(t)) return;
      const folder = gameFolder(here.site, PRIZE_CLOCK);
      const first = await openGame(here.engine, folder);
      const second = await openGame(here.engine, folder);
      try {
        await keptApart(first, second);
      } finally {
        await first.close();
        await second.close();
      }
    });

  test('the ticket file an earlier build of the page kept is moved over once, and its old database deleted',
    withGame('', async (tab) => {
      const bytes = [1, 2, 3, 4, 5, 6, 7];
      // As the earlier build's file system library stored its folder.
      await tab.evaluate((contents) => new Promise((done, failed) => {
        const request = indexedDB.open('/zarvell', 21);
        request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        request.onerror = () => failed(request.error);
        request.onsuccess = () => {
          const tx = request.result.transaction('FILE_DATA', 'readwrite');
          tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 16877 }, '/zarvell');
          tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33188, contents: Uint8Array.from(contents) },
                                          '/zarvell/zarvell.dat');
          tx.oncomplete = () => { request.result.close(); done(); };
        };
      }), bytes);
      await reloadGame(tab);
      assert.deepEqual(await storedFile(tab), bytes);
      await type(tab, '1\r');
      await STEPS.wait(tab, 'money: $ 4999');
      await STEPS.wait(tab, ASK);
      const played = await storedFile(tab);
      await reloadGame(tab);
      assert.deepEqual(await storedFile(tab), played);
      const oldLeft = await tab.evaluate(() => new Promise((done) => {
        const request = indexedDB.open('/zarvell', 21);
        request.onupgradeneeded = () => { request.transaction.abort(); done(false); };
        request.onsuccess = () => { request.result.close(); done(true); };
      }));
      assert.equal(oldLeft, false);
    }));

  test('a file stored under its name in capitals is the game\'s file: the run, its lock and the link follow that name',
    withGame(LOST.clock, async (tab, t) => {
      // As a folder copied from a medium that keeps names in capitals holds it.
      const mark = [65, 66, 67];
      const capitals = 'ZARVELL.DAT';
      const stored = (name) => tab.evaluate(async (n) => {
        const record = await window.zarvell.storage.read(n);
        return record instanceof Uint8Array ? Array.from(record) : null;
      }, name);
      await tab.evaluate(([n, r]) => window.zarvell.storage.write(n, Uint8Array.from(r)), [capitals, mark]);
      await reloadGame(tab);
      await playLostRound(tab);
      const played = await stored(capitals);
      assert.deepEqual(played.slice(0, 3), mark);
      assert.deepEqual(played.slice(3), LOST_TICKETS);
      assert.equal(await stored('zarvell.dat'), null);
      await until(tab, (link) => link === capitals, 'the link does not name the file',
                  () => document.getElementById('download').download);
      if (!await tab.evaluate(() => Boolean(navigator.locks))) return t.skip(`${name} has no Web Locks`);
      await tab.evaluate((n) => new Promise((held) => {
        navigator.locks.request(window.zarvell.storage.lockName(n), () => { held(); return new Promise(() => {}); });
      }), capitals);
      await type(tab, '1\r');
      assert.equal(await reported(tab, 'Permission denied'), 12);
      await endAfterReport(tab);
      return undefined;
    }));

  test('two copies of the site under two paths keep two files', async (t) => {
    if (skipped(t)) return undefined;
    const [one, two] = [gameFolder(here.site, LOST.clock), gameFolder(here.site, LOST.clock)];
    const tab = await openGame(here.engine, one);
    try {
      await playLostRound(tab);
      await tab.goto(two);
      await STEPS.wait(tab, ASK);
      assert.equal(await storedFile(tab), null);
      await tab.goto(one);
      await STEPS.wait(tab, ASK);
      assert.equal((await storedFile(tab)).length, 43);
    } finally {
      await tab.close();
    }
    return undefined;
  });
});
