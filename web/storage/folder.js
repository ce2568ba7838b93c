// The game's folder kept in the browser (records.js). A run's own file
// system is in memory; an open of a file of the folder first takes the
// file's lock (locks.js) and reads the record afresh into it, a close writes
// it back and lets the lock go. So two tabs share one folder as two programs
// share a disk: the second open while the first is held is refused, and
// neither writes over what the other stored.
const ZarvellStorage = (() => {
  const FOLDER_RECORD = 'folder';
  const { taken: TAKEN, held_elsewhere: HELD_ELSEWHERE, failed: FAILED } = PAGE_CONTRACT.TakeAnswer;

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

  function recordOf(fs, path) {
    const kind = kindOf(fs, path);
    if (kind === 'file') return fs.readFile(path);
    return kind === FOLDER_RECORD ? FOLDER_RECORD : undefined;
  }

  // A channel to the other tabs of this folder, or null where the browser
  // gives none (none at all, or refused with site data).
  function tabChannel(name) {
    try {
      return self.BroadcastChannel ? new BroadcastChannel(name) : null;
    } catch {
      return null;
    }
  }

  // The storage of a page whose run keeps its folder at `folder`.
  // `onReopened(ok)` hears of a database the browser closed under the page.
  async function open(folder, onReopened = () => {}) {
    const base = PAGE_BASE;
    const means = await lockMeans();
    let { db, why } = await openDatabase();
    // A database shared with other tabs needs a lock between them: without
    // one the folder lives in this page.
    if (db && means.kind === 'page') {
      db.close();
      db = null;
      why = 'the browser gives this page no lock between tabs';
    }
    const store = db ? databaseStore(db, onReopened) : memoryStore();
    if (db) await Promise.race([moveOldFiles(store, folder).catch(() => {}), new Promise((r) => setTimeout(r, OPEN_TIME))]);
    const keyOf = (path) => (path.startsWith(`${folder}/`) ? base + path.slice(folder.length + 1) : null);
    const changed = new Set();
    const channel = tabChannel(`zarvell ${base}`);
    const tellChanged = (name) => changed.forEach((listen) => listen(name));
    if (channel) channel.onmessage = (event) => tellChanged(event.data);

    // Writes back the file at the key and tells who listens; true when stored.
    const keep = async (fs, key, path) => {
      if (!stillHeld(key)) return false;
      if (!(await store.put(key, recordOf(fs, path))).ok) return false;
      const name = key.slice(base.length);
      tellChanged(name);
      try {
        if (channel) channel.postMessage(name);
      } catch { /* the other tabs see it at their next open */ }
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
      // How two tabs are kept apart here: 'web', 'record' or 'page'.
      lockKind: means.kind,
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

      // Before an open of `path` by the run whose file system is fs: a
      // PAGE_CONTRACT.TakeAnswer.
      take: async (fs, path) => {
        const key = keyOf(path);
        if (key === null) return TAKEN;
        const first = !held.has(key);
        const locked = await lock(means, key, path);
        if (locked === 'held') return HELD_ELSEWHERE;
        if (locked !== 'granted') return FAILED;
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
      // would hold it (unless the run broke down, `keepFiles` false, when
      // the stored files stay as they were), and every lock goes.
      finish: async (fs, keepFiles = true) => {
        for (const [key, { path }] of [...held]) {
          if (keepFiles && fs) await keep(fs, key, path);
          await unlock(key, true);
        }
      },
    };
  }

  return { open };
})();
