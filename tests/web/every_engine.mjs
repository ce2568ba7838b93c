// Defines a file's tests once for every browser engine (engines.mjs), each
// engine's in a suite of its own, on one server of the site.
import { after, before, describe, test } from 'node:test';

import { ENGINE_NAMES, launch } from './engines.mjs';
import { assertNoPageErrors, gameFolder, openGame } from './page_steps.mjs';
import { startSite } from './site_server.mjs';

// `define` gets { name, engine, site } (engine and site are there once the
// tests run) and `game(clock, body, inits)`: a test body that plays `body(tab,
// t)` on a fresh folder's page from its first question, checks that the page
// raised no error, and is skipped where the engine is not installed.
export function inEveryEngine(define) {
  let site = null;
  before(async () => { site = await startSite(); });
  after(() => site.close());
  for (const name of ENGINE_NAMES) {
    describe(name, () => {
      const here = { name, engine: null, get site() { return site; } };
      before(async () => { here.engine = await launch(name); });
      after(() => here.engine?.close());
      here.skipped = (t) => (here.engine ? false : (t.skip(`${name} is not installed`), true));
      here.game = (clock, body, inits = []) => async (t) => {
        if (here.skipped(t)) return;
        const tab = await openGame(here.engine, gameFolder(site, clock, inits));
        try {
          await body(tab, t);
          await assertNoPageErrors(tab);
        } finally {
          // The player's choices are the site's, not the folder's: each test
          // starts from none, whatever the one before did or left undone.
          await tab.evaluate(() => localStorage.clear()).catch(() => {});
          await tab.close();
        }
      };
      define(here, test);
    });
  }
}
