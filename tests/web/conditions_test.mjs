// The page under the settings and places players really have, each made by
// the browser itself: site data blocked by its own setting, the game in a
// frame of another site, an address that is no secure context, the site's
// data cleared while the page is open. An engine that cannot be made to
// produce a condition says so and skips it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { ENGINE_NAMES, cannotProduce, launch } from './engines.mjs';
import {
  ASK, STEPS, assertNoPageErrors, breakAndPlayAgain, gameFolder, openGame, storedFile, type, until,
} from './page_steps.mjs';
import { LOST, LOST_TICKETS, PRIZE_CLOCK, keptApart, playLostRound } from './rounds.mjs';
import { startSite } from './site_server.mjs';

const NAME = 'zarvell.test';  // a name of this machine that is no secure context over http
const notice = (tab) => tab.evaluate(() => document.getElementById('notice').textContent);
const shown = async (tab) => (await tab.evaluate(() => {
  const { terminal } = window.zarvell;
  const rows = [];
  for (let r = 0; r < terminal.rows; ++r) rows.push(terminal.buffer.active.getLine(r).translateToString(true));
  return rows.join('\n');
}));

let site = null;
before(async () => { site = await startSite(); });
after(() => site.close());

// Runs body(engine) in a browser of its own made with `conditions`, or
// skips saying why it cannot be had.
async function inBrowser(t, name, conditions, body) {
  const cannot = cannotProduce(name, conditions);
  if (cannot) {
    t.skip(`${name}: ${cannot}`);
    return;
  }
  const engine = await launch(name, conditions);
  if (!engine) {
    t.skip(`${name} is not installed`);
    return;
  }
  try {
    await body(engine);
  } finally {
    await engine.close();
  }
}

// Two rounds and a second run on the file in the page, which keeps the
// tickets; nothing is refused.
async function playsInThePage(tab) {
  await playLostRound(tab);
  assert.deepEqual((await storedFile(tab)).slice(3), LOST_TICKETS);
  await breakAndPlayAgain(tab);
  await type(tab, '1\r');
  await STEPS.wait(tab, 'money: $ 4999');
  assert.doesNotMatch(await shown(tab), /Permission denied|Device I\/O error/);
}

// Full screen in a frame, where a browser with the keyboard lock refuses
// the lock (it is only a top-level page's): the notice says that, and not
// that full screen was refused.
async function fullScreenInAFrame(t, inner) {
  await inner.click('#full-screen');
  const got = await until(inner, (s) => s.full || s.notice.includes('refused'), 'full screen neither came nor was refused',
                          () => ({ full: Boolean(document.fullscreenElement), lock: Boolean(navigator.keyboard),
                                   notice: document.getElementById('notice').textContent }));
  if (!got.full) {
    t.diagnostic(`full screen refused in the frame: ${got.notice}`);
    return;
  }
  if (!got.lock) return;
  const said = await until(inner, (n) => n.includes('keyboard lock'), 'nothing said of the keyboard lock',
                           () => document.getElementById('notice').textContent);
  assert.match(said, /Full screen came, but the browser refused the keyboard lock/);
  assert.doesNotMatch(said, /Full screen was refused/);
}

for (const name of ENGINE_NAMES) {
  describe(name, () => {
    test('with the browser\'s own setting that blocks site data, the game plays on a file kept in the page, ' +
         'and the notice says what is not kept', (t) => inBrowser(t, name, { siteData: 'blocked' }, async (engine) => {
      const tab = await openGame(engine, gameFolder(site, LOST.clock));
      await playsInThePage(tab);
      const said = await notice(tab);
      assert.match(said, /not kept across reloads: the browser refused its storage/);
      assert.match(said, /mute and screen reader choices are not remembered/);
      await assertNoPageErrors(tab);
    }));

    test('in a frame of another site the game plays, and says what the frame is not given',
      (t) => inBrowser(t, name, {}, async (engine) => {
        const game = gameFolder(site, LOST.clock);
        const frame = `<!doctype html><iframe id="game" src="${game}" allow="fullscreen" ` +
                      'style="width: 1000px; height: 900px"></iframe>';
        const outer = site.at(site.folder([], { 'outer.html': frame }), 'localhost');
        const tab = await engine.newTab();
        try {
          await tab.goto(`${outer}outer.html`);
          const inner = await tab.frame('#game');
          await STEPS.wait(inner, ASK);
          t.diagnostic(`${name} in a frame of another site: ${await notice(inner) || 'nothing refused'}`);
          await playsInThePage(inner);
          await fullScreenInAFrame(t, inner);
          await assertNoPageErrors(inner);
        } finally {
          await tab.close();
        }
      }));

    test('at an address that is no secure context two tabs are kept apart, and the notice says what the address lacks',
      (t) => inBrowser(t, name, name === 'webkit' ? {} : { names: [NAME] }, async (engine) => {
        let folder = gameFolder(site, PRIZE_CLOCK);
        if (name === 'webkit') {
          // No name can be given WebKit here: this machine's own outside address.
          folder = await site.outside(folder);
          if (!folder) {
            t.skip('webkit: this machine has no address but loopback ones');
            return;
          }
        } else {
          folder = site.at(folder, NAME);
        }
        const first = await openGame(engine, folder);
        const second = await openGame(engine, folder);
        try {
          assert.equal(await first.evaluate(() => isSecureContext), false);
          await keptApart(first, second);
          const said = await notice(first);
          assert.match(said, /is not a secure context/);
          assert.match(said, /no offline play and no Web Locks: two tabs are kept apart by a lock record/);
          await assertNoPageErrors(first);
        } finally {
          await first.close();
          await second.close();
        }
      }));

    test('after the site\'s data is cleared while the page is open, the next round plays on a fresh file',
      (t) => inBrowser(t, name, {}, async (engine) => {
        if (!engine.has.cdp) {
          t.skip(`${name} cannot clear a site's data from outside`);
          return;
        }
        const tab = await openGame(engine, gameFolder(site, LOST.clock));
        await playLostRound(tab);
        const { origin } = new URL(await tab.evaluate(() => location.href));
        await tab.cdp('Storage.clearDataForOrigin', { origin, storageTypes: 'all' });
        await type(tab, '1\r');
        await STEPS.wait(tab, 'money: $ 4997');
        await STEPS.wait(tab, ASK);
        assert.doesNotMatch(await shown(tab), /Device I\/O error/);
        assert.equal((await storedFile(tab)).length, 23);
        assert.match(await notice(tab), /removed this site's stored data while the page was open/);
      }));
  });
}
