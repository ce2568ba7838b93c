// The locks this page holds on the files of its folder, so that a second
// tab's open meanwhile is refused. Each is taken by the best means the
// browser gives the page (lockMeans): a Web Lock; where there are none (an
// address that is no secure context) a lock record in localStorage that
// its holder renews and that runs out when a closed tab stops renewing it;
// where neither works, a lock in this page only, which keeps apart only the
// runs of this page (and then the folder lives in the page, records.js).

// A Web Lock, held until release() resolves what the lock's callback waits
// for. "granted", "held" (by another tab) or "failed" (refused: the lock
// cannot be had here at all).
function webLock(name) {
  return new Promise((resolve) => {
    let release = () => {};
    let answered = false;
    const answer = (how) => {
      answered = true;
      resolve({ how, release: () => release(), released });
    };
    let released = Promise.resolve();
    try {
      released = navigator.locks.request(name, { ifAvailable: true }, (granted) => {
        if (!granted) {
          answer('held');
          return undefined;
        }
        return new Promise((done) => {
          release = done;
          answer('granted');
        });
      }).catch(() => { if (!answered) answer('failed'); });
    } catch {
      answer('failed');
    }
  });
}

// A lock record in localStorage: { owner, until }. The holder renews it
// while it holds it; a record whose time has run out is free. Two tabs that
// claim a free record at once both see the other's claim through the
// storage event within the claim's wait, and the smaller owner keeps it.
const RECORD_TIME = 10000;
const RECORD_RENEW = 3000;
const CLAIM_WAIT = 100;
const recordOwner = `${Date.now().toString(36)} ${Math.random().toString(36).slice(2)}`;

function readRecord(key) {
  try {
    const record = JSON.parse(localStorage.getItem(key));
    return record && typeof record.owner === 'string' && typeof record.until === 'number' ? record : null;
  } catch {
    return null;
  }
}

function recordLock(name) {
  const key = `zarvell lock ${name}`;
  const free = (record) => !record || record.owner === recordOwner || record.until <= Date.now();
  const write = () => localStorage.setItem(key, JSON.stringify({ owner: recordOwner, until: Date.now() + RECORD_TIME }));
  return new Promise((resolve) => {
    try {
      if (!free(readRecord(key))) {
        resolve({ how: 'held' });
        return;
      }
      write();
    } catch {
      resolve({ how: 'failed' });
      return;
    }
    let rival = null;
    const watch = (event) => {
      if (event.key !== key || !event.newValue) return;
      try {
        const record = JSON.parse(event.newValue);
        if (record.owner !== recordOwner && (!rival || record.owner < rival)) rival = record.owner;
      } catch { /* not a record */ }
    };
    addEventListener('storage', watch);
    setTimeout(() => {
      removeEventListener('storage', watch);
      const now = readRecord(key);
      const lost = (rival && rival < recordOwner) || (now && now.owner !== recordOwner && now.owner < recordOwner);
      if (lost) {
        resolve({ how: 'held' });
        return;
      }
      let renew = null;
      const handle = {
        how: 'granted',
        lost: false,
        release: () => {
          clearInterval(renew);
          removeEventListener('storage', taken);
          removeEventListener('pagehide', handle.release);
          try {
            const record = readRecord(key);
            if (record && record.owner === recordOwner) localStorage.removeItem(key);
          } catch { /* the record runs out by itself */ }
        },
        released: Promise.resolve(),
      };
      // A tab that took the record after ours ran out (this one's renewal
      // was held up): this lock is lost, and its file must not be written.
      const taken = (event) => {
        if (event.key !== key) return;
        const record = readRecord(key);
        if (record && record.owner !== recordOwner) handle.lost = true;
      };
      try {
        write();
      } catch {
        resolve({ how: 'failed' });
        return;
      }
      renew = setInterval(() => {
        try {
          if (!handle.lost) write();
        } catch { /* it runs out, and the next open here finds that */ }
      }, RECORD_RENEW);
      addEventListener('storage', taken);
      addEventListener('pagehide', handle.release);
      resolve(handle);
    }, CLAIM_WAIT);
  });
}

const pageLock = () => Promise.resolve({ how: 'granted', release: () => {}, released: Promise.resolve() });

// The means this page has: { kind: 'web' | 'record' | 'page', take(name) }.
async function lockMeans() {
  if (self.navigator && navigator.locks) {
    const probe = await webLock('zarvell probe');
    probe.release();
    if (probe.how !== 'failed') return { kind: 'web', take: webLock };
  }
  try {
    const key = 'zarvell lock probe';
    localStorage.setItem(key, recordOwner);
    localStorage.removeItem(key);
    return { kind: 'record', take: recordLock };
  } catch {
    return { kind: 'page', take: pageLock };
  }
}

// The locks this page holds, by record key, with the count of opens and
// the path of the run's file.
const held = new Map();

// "granted", "held" or "failed".
async function lock(means, key, path) {
  const mine = held.get(key);
  if (mine) {
    mine.count += 1;
    return 'granted';
  }
  const got = await means.take(`zarvell ${key}`);
  if (got.how === 'granted') held.set(key, { count: 1, path, handle: got });
  return got.how;
}

// Whether the lock on `key` is still this page's (a record lock can be lost).
const stillHeld = (key) => held.has(key) && !held.get(key).handle.lost;

// Resolves once the lock is gone, so that the next open, in this tab or
// another, finds it free.
function unlock(key, all = false) {
  const mine = held.get(key);
  if (!mine || (--mine.count > 0 && !all)) return Promise.resolve();
  held.delete(key);
  mine.handle.release();
  return mine.handle.released;
}
