// The move of the ticket file from where the page's earlier builds kept it:
// the file system library's own database (named for the folder, one store
// of records by full path). Its files that this page's folder lacks are
// moved over once, and the old database is deleted after they are stored.
// This file can go once no player can still have such a database: when the
// builds that wrote it (before the page kept its own records) have been gone
// from every site for long enough that their players have visited since.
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
      const key = PAGE_BASE + path.slice(folder.length + 1);
      const there = await store.get(key);
      if (there.ok && there.value === undefined) moved = (await store.put(key, value.contents)).ok && moved;
    }
  }
  old.close();
  if (moved) indexedDB.deleteDatabase(OLD_DATABASE);
}
