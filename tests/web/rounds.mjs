// Rounds the page tests play, with what they leave: the worked round lost,
// the report of an error and the end after it, and a round long enough to
// be caught in the middle.
import { join } from 'node:path';

import { STEPS, type, until } from './page_steps.mjs';
import { readScreenCase } from './screen_cases.mjs';
import { ROOT } from './site_server.mjs';

// The worked round lost: its ticket file holds these bytes from offset 3 on.
export const LOST = readScreenCase(join(ROOT, 'tests', 'screen', 'cases', 'round_lost.txt'));
export const LOST_TICKETS = Array.from(new Uint8Array(new Float32Array([7, 12, 45, 5, 6, 1, 2, 3, 4, 8]).buffer));

export async function playLostRound(tab) {
  await type(tab, '2\r');
  await STEPS.wait(tab, 'money: $ 4998');
}

// A first ticket that wins the prize, then a clock under which no ticket of
// a round of LONG_ROUND wins (bench/web_bench.mjs plays the same).
export const PRIZE_CLOCK = '12:00:03.99,12:00:02.45,12:00:06.09,12:00:05.60,12:00:03.78,' +
                           '12:00:01.40,12:00:07.77,12:00:00.14,12:00:07.91,12:00:03.50+3';
export const AFTER_PRIZE = 'money: $ 104999';
export const LONG_ROUND = 10000;
export const AFTER_LONG_ROUND = `money: $ ${104999 - LONG_ROUND}`;
// Ten times as long: the one that another tab is to meet in the middle (no
// ticket of it wins either).
const HOLDING_ROUND = 100000;
const AFTER_HOLDING_ROUND = `money: $ ${104999 - HOLDING_ROUND}`;

const errorRow = (text) => new RegExp(`^${text} in module ZARVELL  at address [0-9A-F]{4}:[0-9A-F]{4}$`);

// Waits for the report of the error; the row it stands on (from 1).
export async function reported(tab, text) {
  const shown = await until(tab, (s) => s.rows.some((r) => errorRow(text).test(r)), `no report of ${text}`);
  return shown.rows.findIndex((r) => errorRow(text).test(r)) + 1;
}

// After a report the game waits for a key, then ends with 255.
export async function endAfterReport(tab) {
  await STEPS.idle(tab);
  await type(tab, 'k');
  await STEPS.exit(tab, '255');
}

// Run in the second tab: the moment the first tab's round holds the ticket
// file's lock (a Web Lock, or the lock record where there are none), this
// tab types a count of its own, so that its open meets the held lock. It
// returns at once (a driver may run one script at a time), and notes the
// keys typed in window.typedWhileHeld.
export function typeWhileHeld() {
  const name = window.zarvell.storage.lockName(window.zarvell.file);
  const held = async () => (navigator.locks && window.zarvell.storage.lockKind === 'web'
    ? (await navigator.locks.query()).held.some((l) => l.name === name)
    : localStorage.getItem(`zarvell lock ${name}`) !== null);
  window.typedWhileHeld = false;
  let typed = false;
  const look = async () => {
    if (typed) return;
    if (!await held()) {
      setTimeout(look, 1);
      return;
    }
    typed = true;
    window.zarvell.terminal.input('1\r', true);
    window.typedWhileHeld = true;
  };
  // The lock record's coming is an event here too: a tab in the background
  // runs its timers late (WebKit by a second and more), and a round can be
  // over before the next look.
  window.addEventListener('storage', (event) => { if (event.key === `zarvell lock ${name}`) look(); });
  look();
}

// Two tabs of one folder whose game won the prize: while the first plays a
// long round, the second's open is refused as a sharing violation, and once
// the first is done the second plays.
export async function keptApart(first, second) {
  for (const tab of [first, second]) {
    await type(tab, '1\r');
    await STEPS.wait(tab, AFTER_PRIZE);
    await until(tab, (s) => s.rows.filter((r) => r.startsWith('enter amount of tickets?')).length === 2,
                'no second question');
  }
  await second.evaluate(typeWhileHeld);
  await type(first, `${HOLDING_ROUND}\r`);
  await until(second, (typed) => typed, 'the first tab\'s lock was not seen', () => window.typedWhileHeld);
  await STEPS.wait(first, AFTER_HOLDING_ROUND);
  await reported(second, 'Permission denied');
  await endAfterReport(second);
  await second.click('#again');
  await STEPS.wait(second, 'money: $ 5000');
  await type(second, '1\r');
  await STEPS.wait(second, 'money: $ 4999');
}
