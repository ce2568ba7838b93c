// The locks this page holds on the files of its folder, by record key, with
// the count of opens and the path of the run's file: a Web Lock each, so
// that a second tab's open meanwhile is refused.
const held = new Map();

function lock(key, path) {
  const mine = held.get(key);
  if (mine) {
    mine.count += 1;
    return Promise.resolve(true);
  }
  if (!navigator.locks) {
    held.set(key, { count: 1, path, release: () => {}, released: Promise.resolve() });
    return Promise.resolve(true);
  }
  return new Promise((resolve) => {
    let release;
    const released = navigator.locks.request(`zarvell ${key}`, { ifAvailable: true }, (granted) => {
      if (!granted) {
        resolve(false);
        return undefined;
      }
      // Held until the promise resolves, at the last close.
      return new Promise((done) => {
        release = done;
        resolve(true);
      });
    }).catch(() => resolve(false));
    held.set(key, { count: 1, path, release: () => release(), released });
  }).then((granted) => {
    if (!granted) held.delete(key);
    return granted;
  });
}

// Resolves once the lock is gone, so that the next open, in this tab or
// another, finds it free.
function unlock(key, all = false) {
  const mine = held.get(key);
  if (!mine || (--mine.count > 0 && !all)) return Promise.resolve();
  held.delete(key);
  mine.release();
  return mine.released;
}
