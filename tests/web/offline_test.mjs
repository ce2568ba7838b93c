// The site as an app: after one visit the page starts and plays without the
// network, and the browser can install it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { inEveryEngine } from './every_engine.mjs';
import { ASK, STEPS, gameFolder, openGame, reloadGame, type, until } from './page_steps.mjs';
import { SITE } from './site_server.mjs';

inEveryEngine((here) => {
  const { name, skipped } = here;

  test('after one visit the page starts and plays a round offline', async (t) => {
    if (skipped(t)) return;
    const address = gameFolder(here.site);
    const tab = await openGame(here.engine, address);
    try {
      const worker = await tab.evaluate(async () => {
        if (!navigator.serviceWorker) return false;
        await navigator.serviceWorker.ready;
        return true;
      });
      if (!worker) {
        t.skip(`${name} has no service workers here`);
        return;
      }
      here.site.cutOff(address);
      await tab.reload();
      await STEPS.wait(tab, ASK);
      await type(tab, '1\r');
      // The round is played and the file closed: the question comes again.
      await until(tab, (s) => s.rows.filter((r) => r.startsWith(ASK)).length === 2, 'no second question');
    } finally {
      await tab.close();
    }
  });

  test('a new build takes over once no page of the old one is open, with a cache of its own', async (t) => {
    if (skipped(t)) return;
    const address = gameFolder(here.site);
    const caches = (tab) => tab.evaluate(async () => (await self.caches.keys()).filter((n) => n.includes(location.pathname)));
    let tab = await openGame(here.engine, address);
    try {
      if (!await tab.evaluate(() => Boolean(navigator.serviceWorker))) {
        t.skip(`${name} has no service workers here`);
        return;
      }
      await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      // A page loaded after the worker came is one of its pages.
      await reloadGame(tab);
      assert.equal(await tab.evaluate(() => Boolean(navigator.serviceWorker.controller)), true);
      const [old] = await caches(tab);
      const worker = readFileSync(join(SITE, 'service_worker.js'), 'utf8');
      here.site.replace(address, 'service_worker.js', worker.replace(/const VERSION = '(\w+)'/, "const VERSION = '$1-next'"));
      // The new worker is installed beside the old one, which keeps this page:
      // a while later the new one still waits.
      const waiting = await tab.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const next = registration.installing || registration.waiting;
        if (next && next.state !== 'installed') {
          await new Promise((done) => next.addEventListener('statechange', () => next.state !== 'installing' && done()));
        }
        await new Promise((done) => setTimeout(done, 300));
        return registration.waiting === next && next.state;
      });
      assert.equal(waiting, 'installed');
      assert.deepEqual((await caches(tab)).sort(), [old, `${old}-next`].sort());
      await tab.close();
      // Seen from a page of another folder, outside the worker's reach.
      tab = await openGame(here.engine, gameFolder(here.site));
      await until(tab, (state) => state === 'active', 'the new worker still waits', (scope) =>
        navigator.serviceWorker.getRegistration(scope).then((r) => (r.waiting || r.installing ? 'waiting' : 'active')),
      address);
      // The old cache goes as the new worker starts.
      const left = await until(tab, (names) => names.length === 1, 'the old cache stayed', async (scope) =>
        (await self.caches.keys()).filter((n) => n.includes(scope)), address);
      assert.deepEqual(left, [`${old}-next`]);
    } finally {
      await tab.close();
    }
  });

  test('the browser finds the page installable', async (t) => {
    if (skipped(t)) return;
    if (!here.engine.has.cdp) {
      t.skip(`${name} tells the tests nothing of installing`);
      return;
    }
    const tab = await openGame(here.engine, gameFolder(here.site));
    try {
      await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      const { installabilityErrors } = await tab.cdp('Page.getInstallabilityErrors', {});
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await tab.close();
    }
  });
});
