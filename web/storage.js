'use strict';
// The game's folder kept in the browser: each file as one record of an
// IndexedDB store, keyed by the page's path, so that two copies of the site on
// one origin keep two folders. A run's own file system is in memory; an open
// of a file of the folder first takes the file's Web Lock and reads the record
// afresh into it, a close writes it back and lets the lock go. So two tabs
// share one folder as two programs share a disk: the second open while the
// first is held is refused, and neither writes over what the other stored.
// Without IndexedDB (none, or site data blocked) the folder lives in the
// page's memory, and `persistent` says so.
const ZarvellStorage = (() => {
  const DATABASE = 'zarvell';
  const STORE = 'files';
  const OPEN_TIME = 5000;  // a database that neither opens nor fails by then is taken as refused
  const FOLDER_RECORD = 'folder';
  // Answers of take(), as the run's file system turns them into reasons.
  const TAKEN = 0;
  const LOCKED = 1;
  const FAILED = 2;

  // The page's folder in its path: "/" for the site's root, "/copy/" for a copy.
  const base = location.pathname.replace(/[^/]*$/, '');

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

  function databaseStore(db) {
    return {
      persistent: true,
      get: (key) => transact(db, 'readonly', (s) => s.get(key)),
      put: (key, value) => transact(db, 'readwrite', (s) => (value === undefined ? s.delete(key) : s.put(value, key))),
      keys: () => transact(db, 'readonly', (s) => s.getAllKeys()),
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

  // File names are matched as the game matches them on every system: the
  // name itself when the folder holds it; else the one held name that differs
  // from it only in the case of ASCII letters, the first in byte order (of
  // UTF-8) where several do; else the name itself.
  const lowerAscii = (name) => name.replace(/[A-Z]/g, (c) => c.toLowerCase());
  const utf8 = new TextEncoder();
  function byteOrder(a, b) {
    const [x, y] = [utf8.encode(a), utf8.encode(b)];
    for (let i = 0; i < Math.min(x.length, y.length); i += 1) if (x[i] !== y[i]) return x[i] - y[i];
    return x.length - y.length;
  }
  function heldNameFor(name, names) {
    if (names.includes(name)) return name;
    const alike = names.filter((held) => lowerAscii(held) === lowerAscii(name)).sort(byteOrder);
    return alike.length > 0 ? alike[0] : name;
  }

  // The database, or null with why it could not be had.
  function openDatabase() {
    return new Promise((resolve) => {
      const refused = (why) => resolve({ db: null, why });
      if (!self.indexedDB) {
        refused('this browser has no IndexedDB');
        return;
      }
      const timer = setTimeout(() => refused('the browser did not open its storage'), OPEN_TIME);
      const done = (result) => { clearTimeout(timer); resolve(result); };
      try {
        const request = indexedDB.open(DATABASE, 1);
        request.onupgradeneeded = () => request.result.createObjectStore(STORE);
        request.onsuccess = () => done({ db: request.result, why: '' });
        request.onerror = () => done({ db: null, why: `the browser refused its storage (${request.error && request.error.name})` });
      } catch (error) {
        done({ db: null, why: `the browser refused its storage (${error.name})` });
      }
    });
  }

  // The page's earlier builds kept the folder in the file system library's
  // own database (named for the folder, one store of records by full path).
  // Its files that this page's folder lacks are moved over once, and the old
  // database is deleted after they are stored.
  const OLD_DATABASE = '/zarvell';
  const OLD_VERSION = 21;
  const OLD_STORE = 'FILE_DATA';

  function openOld() {
    return new Promise((resolve) => {
      try {
        const request = indexedDB.open(OLD_DATABASE, OLD_VERSION);
        // No such database: it is not made here.
        request.onupgradeneeded = () => request.transaction.abort();
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
      } catch {
        resolve(null);
      }
    });
  }

  async function moveOldFiles(store, folder) {
    const old = await openOld();
    if (!old) return;
    let moved = true;
    if (old.objectStoreNames.contains(OLD_STORE)) {
      const entries = [];
      moved = (await transact(old, 'readonly', (s) => {
        const request = s.openCursor();
        request.addEventListener('success', () => {
          const cursor = request.result;
          if (!cursor) return;
          entries.push([cursor.key, cursor.value]);
          cursor.continue();
        });
        return {};
      }, OLD_STORE)).ok;
      for (const [path, value] of entries) {
        if (typeof path !== 'string' || !path.startsWith(`${folder}/`) || !(value.contents instanceof Uint8Array)) {
          continue;
        }
        const key = base + path.slice(folder.length + 1);
        const there = await store.get(key);
        if (there.ok && there.value === undefined) moved = (await store.put(key, value.contents)).ok && moved;
      }
    }
    old.close();
    if (moved) indexedDB.deleteDatabase(OLD_DATABASE);
  }

  // The Web Locks this page holds, by record key, with the count of opens
  // and the path of the run's file.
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

  function kindOf(fs, path) {
    try {
      const { mode } = fs.stat(path);
      return fs.isDir(mode) ? FOLDER_RECORD : 'file';
    } catch {
      return null;
    }
  }

  // Makes the run's file at `path` what the record says.
  function applyRecord(fs, path, record) {
    const kind = kindOf(fs, path);
    if (record instanceof Uint8Array) {
      if (kind === FOLDER_RECORD) fs.rmdir(path);
      fs.writeFile(path, record);
    } else if (record === FOLDER_RECORD) {
      if (kind === 'file') fs.unlink(path);
      if (kind !== FOLDER_RECORD) fs.mkdir(path);
    } else if (kind === 'file') {
      fs.unlink(path);
    }
  }

  function recordOf(fs, path) {
    const kind = kindOf(fs, path);
    if (kind === 'file') return fs.readFile(path);
    return kind === FOLDER_RECORD ? FOLDER_RECORD : undefined;
  }

  // The storage of a page whose run keeps its folder at `folder`.
  async function open(folder) {
    const { db, why } = await openDatabase();
    const store = db ? databaseStore(db) : memoryStore();
    if (db) await Promise.race([moveOldFiles(store, folder).catch(() => {}), new Promise((r) => setTimeout(r, OPEN_TIME))]);
    const keyOf = (path) => (path.startsWith(`${folder}/`) ? base + path.slice(folder.length + 1) : null);
    const changed = new Set();
    const channel = self.BroadcastChannel ? new BroadcastChannel(`zarvell ${base}`) : null;
    const tellChanged = (name) => changed.forEach((listen) => listen(name));
    if (channel) channel.onmessage = (event) => tellChanged(event.data);

    // Writes back the file at the key and tells who listens; true when stored.
    const keep = async (fs, key, path) => {
      if (!(await store.put(key, recordOf(fs, path))).ok) return false;
      const name = key.slice(base.length);
      tellChanged(name);
      if (channel) channel.postMessage(name);
      return true;
    };

    // The name of the folder's record that `name` stands for.
    const match = async (name) => {
      const got = await store.keys();
      const names = (got.ok ? got.value : []).filter((key) => typeof key === 'string' && key.startsWith(base))
        .map((key) => key.slice(base.length)).filter((held) => !held.includes('/'));
      return heldNameFor(name, names);
    };

    return {
      persistent: store.persistent,
      why,
      base,
      match,
      // The run's path with its name as the folder holds it.
      matchPath: async (path) => {
        const key = keyOf(path);
        const name = key === null ? '' : key.slice(base.length);
        return name === '' || name.includes('/') ? path : `${folder}/${await match(name)}`;
      },
      // The record of a file of the folder, by its name.
      read: async (name) => {
        const got = await store.get(base + name);
        return got.ok ? got.value : undefined;
      },
      write: (name, record) => store.put(base + name, record),
      // Called with the name of a file of the folder after it was stored,
      // here or in another tab.
      onChange: (listen) => changed.add(listen),
      lockName: (name) => `zarvell ${base}${name}`,

      // Before an open of `path` by the run whose file system is fs.
      take: async (fs, path) => {
        const key = keyOf(path);
        if (key === null) return TAKEN;
        const first = !held.has(key);
        if (!await lock(key, path)) return LOCKED;
        // A file this page has open already is as the run left it.
        if (!first) return TAKEN;
        const got = await store.get(key);
        try {
          if (got.ok) applyRecord(fs, path, got.value);
        } catch (error) {
          got.ok = false;
        }
        if (got.ok) return TAKEN;
        await unlock(key);
        return FAILED;
      },
      // After the close of `path` (or an open that failed): writes it back
      // when asked, and lets the lock go. False when the write failed.
      giveBack: async (fs, path, write) => {
        const key = keyOf(path);
        if (key === null) return true;
        const ok = !write || await keep(fs, key, path);
        await unlock(key);
        return ok;
      },
      // At the end of a run: what it left open is written back as a disk
      // would hold it, and every lock goes.
      finish: async (fs) => {
        for (const [key, { path }] of [...held]) {
          await keep(fs, key, path);
          await unlock(key, true);
        }
      },
    };
  }

  return { open };
})();
