// The screen cases that the terminal runner plays (tests/screen/cases),
// played on the page in every browser engine (engines.mjs).
//   node --test tests/web/     (scripts/test runs it after "scripts/web build")
import { join } from 'node:path';

import { inEveryEngine } from './every_engine.mjs';
import { playSteps, reloadGame, storeFile, writeBefore } from './page_steps.mjs';
import { readScreenCases } from './screen_cases.mjs';
import { ROOT } from './site_server.mjs';

const CASES = readScreenCases(join(ROOT, 'tests', 'screen', 'cases'));

inEveryEngine(({ game }, test) => {
  for (const c of CASES) {
    const inits = c.before ? [[writeBefore, c.before]] : [];
    test(`screen case ${c.name}`, { skip: c.skipped.has('page') }, game(c.clock, async (tab) => {
      if (c.storageRefused) {
        // As on a disk before the game starts: the name is a folder's.
        await storeFile(tab, 'folder');
        await reloadGame(tab);
      }
      await playSteps(tab, c.steps.filter((s) => s.except !== 'page'));
    }, inits));
  }
});
