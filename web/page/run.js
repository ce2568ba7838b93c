// One run of the game: a fresh instance of the module, the page's side of
// the contract (`Module.zarvellPage`, which the game's imports call), and the
// end told below the terminal.
const ZARVELL_FOLDER = '/zarvell';  // the run's folder, and its current directory
const ZARVELL_FILE = 'zarvell.dat';

// Starts the game's runs in `terminal` on the folder kept by `storage`.
function gameRuns(terminal, storage, fitFont) {
  const state = window.zarvell.state;
  const encoder = new TextEncoder();
  let input = null;  // the queue of the run in progress
  terminal.onData((data) => { if (input) input.push(encoder.encode(data)); });

  function start() {
    $('ended').hidden = true;
    state.exitCode = null;
    state.end = null;
    state.runs += 1;
    const queue = new InputQueue();
    input = queue;
    let module = null;
    let endKind = 'error';  // until the game says otherwise (a start that failed says nothing)
    const page = {
      write: (bytes) => terminal.write(bytes),
      take: (room) => queue.take(room),
      // Whether the game waits for a key with no time limit, past any pause
      // of its own (the tests wait for it before a key that counts).
      wait: (timeout) => {
        state.idle = timeout < 0;
        return queue.wait(timeout).finally(() => { state.idle = false; });
      },
      discard: () => queue.discard(),
      columns: () => terminal.cols,
      rows: () => terminal.rows,
      matchFile: (path) => storage.matchPath(path),
      takeFile: (path) => storage.take(module.FS, path),
      giveBackFile: (path, write) => storage.giveBack(module.FS, path, write),
      ending: (kind) => { endKind = END_NAMES.get(kind) || 'error'; },
      ended: async (code) => {
        if (input === queue) input = null;
        await storage.finish(module.FS);
        state.end = code !== 0 ? 'error' : endKind;
        state.exitCode = code;
        showEnd(state.end, code, fitFont);
      },
    };
    const started = createZarvell({
      zarvellPage: page,
      preRun: [(m) => {
        module = m;
        m.FS.mkdir(ZARVELL_FOLDER);
        m.FS.chdir(ZARVELL_FOLDER);
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: () => fail('The game did not load (zarvell.wasm is missing or damaged).',
                          'Reload the page; if that does not help, the site is incomplete.'),
    });
    if (started && started.catch) started.catch(() => {});
  }

  // Leaving the page in the middle of a game loses its balance: ask first.
  window.addEventListener('beforeunload', (event) => {
    if (!input) return;
    event.preventDefault();
    event.returnValue = '';
  });
  return { start };
}
