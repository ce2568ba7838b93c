// The records of the game's folder: each file one record of an IndexedDB
// store, keyed by the page's path, so that two copies of the site on one
// origin keep two folders; or, where the browser gives the page no
// database (none, site data blocked, a frame of another site), records in
// the page's memory, and `persistent` says so.
const DATABASE = 'zarvell';
const STORE = 'files';
const OPEN_TIME = 5000;  // a database that neither opens nor fails by then is taken as refused

// The page's folder in its path: "/" for the site's root, "/copy/" for a copy.
const PAGE_BASE = location.pathname.replace(/[^/]*$/, '');

// One request in a transaction of its own: { ok, value } once the
// transaction completes, { ok: false, error } when it fails, aborts or
// cannot even start.
function transact(db, mode, act, storeName = STORE) {
  return new Promise((resolve) => {
    let value;
    try {
      const tx = db.transaction(storeName, mode);
      tx.oncomplete = () => resolve({ ok: true, value });
      tx.onerror = () => resolve({ ok: false, error: tx.error });
      tx.onabort = () => resolve({ ok: false, error: tx.error });
      const request = act(tx.objectStore(storeName));
      request.onsuccess = () => { value = request.result; };
    } catch (error) {
      resolve({ ok: false, error });
    }
  });
}

// The database's records. A database the browser closes (the site's data
// cleared while the page is open) is opened afresh at the next request;
// `onReopened` hears of it, or of a database that cannot be had again.
function databaseStore(first, onReopened) {
  let db = first;
  const watch = (opened) => {
    opened.onclose = () => { if (db === opened) db = null; };
    // Another tab deletes or upgrades it: let it, and open it again later.
    opened.onversionchange = () => { opened.close(); if (db === opened) db = null; };
  };
  watch(db);
  const current = async () => {
    if (db) return db;
    const again = await openDatabase();
    if (again.db) watch(again.db);
    db = again.db;
    onReopened(Boolean(db));
    return db;
  };
  const request = async (mode, act) => {
    const opened = await current();
    if (!opened) return { ok: false, error: new DOMException('the database is gone', 'InvalidStateError') };
    const done = await transact(opened, mode, act);
    // Closed under the request: once more on the database opened afresh.
    if (done.ok || !done.error || done.error.name !== 'InvalidStateError' || db !== opened) return done;
    db = null;
    const reopened = await current();
    return reopened ? transact(reopened, mode, act) : done;
  };
  return {
    persistent: true,
    get: (key) => request('readonly', (s) => s.get(key)),
    put: (key, value) => request('readwrite', (s) => (value === undefined ? s.delete(key) : s.put(value, key))),
    keys: () => request('readonly', (s) => s.getAllKeys()),
  };
}

function memoryStore() {
  const records = new Map();
  return {
    persistent: false,
    get: async (key) => ({ ok: true, value: records.get(key) }),
    put: async (key, value) => {
      if (value === undefined) records.delete(key);
      else records.set(key, value);
      return { ok: true };
    },
    keys: async () => ({ ok: true, value: [...records.keys()] }),
  };
}

// The database, or null with why it could not be had.
function openDatabase() {
  return new Promise((resolve) => {
    const refused = (why) => resolve({ db: null, why });
    let factory = null;
    try {
      factory = self.indexedDB;
    } catch (error) {
      refused(`the browser refused its storage (${error.name})`);
      return;
    }
    if (!factory) {
      refused('this browser has no IndexedDB');
      return;
    }
    const timer = setTimeout(() => refused('the browser did not open its storage'), OPEN_TIME);
    const done = (result) => { clearTimeout(timer); resolve(result); };
    try {
      const request = factory.open(DATABASE, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(STORE);
      request.onsuccess = () => done({ db: request.result, why: '' });
      request.onerror = () => done({ db: null, why: `the browser refused its storage (${request.error && request.error.name})` });
    } catch (error) {
      done({ db: null, why: `the browser refused its storage (${error.name})` });
    }
  });
}
