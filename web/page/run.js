// The game's runs, one after another: a fresh instance of the compiled
// module each, the page's side of the contract (`Module.zarvellPage`, which
// the game's imports call), and the end told below the terminal. A run that
// breaks down (a trap, or any error thrown through the game's calls) ends
// visibly as well, its locks let go and its stored file left as it was.
const ZARVELL_FOLDER = '/zarvell';  // the run's folder, and its current directory
const ZARVELL_FILE = 'zarvell.dat';

// An error that came through the game's own calls, not the page's.
const fromGame = (error) => error instanceof WebAssembly.RuntimeError ||
  /wasm-function/.test(String(error && error.stack));

// What is typed into the terminal, for the run that reads it. Keys typed
// while no run reads them (before the game has started, after an end) wait
// for the next, as a terminal keeps what is typed ahead of a program.
function typedKeys(terminal) {
  const encoder = new TextEncoder();
  const keys = { queue: new InputQueue(), next: () => { keys.queue = new InputQueue(); } };
  terminal.onData((data) => keys.queue.push(encoder.encode(data)));
  return keys;
}

function gameRuns(terminal, keys, storage, compiled, fitFont) {
  const state = window.zarvell.state;
  const spoken = spokenLines(terminal);
  let run = null;  // the run in progress: { queue, module, over }

  const over = (current) => {
    if (current.over) return false;
    current.over = true;
    if (run === current) run = null;
    keys.next();
    return true;
  };

  const brokeDown = async (current, error) => {
    if (!over(current)) return;
    // The terminal as the next run expects it: modes reset, on a fresh line
    // (unless it is the terminal that failed).
    try {
      terminal.write('\x1b[!p');
      if (terminal.buffer.active.cursorX > 0) terminal.write('\r\n');
    } catch { /* the next run starts where this one stopped */ }
    await storage.finish(current.module && current.module.FS, false);
    const reason = error instanceof Error ? `${error.name}: ${error.message}` : String(error);
    state.end = 'error';
    state.exitCode = null;
    state.brokeDown = reason;
    showEnd('error', null, fitFont, reason);
  };

  // Ahead of other listeners: an error the page takes is no longer uncaught.
  // A broken game may throw its error again on the way out (its promises
  // are rejected with it too): that is taken, and says nothing more.
  let broken = false;
  const taken = (error, event) => {
    if (!fromGame(error) || (!run && !broken)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!run) return;
    broken = true;
    brokeDown(run, error);
  };
  window.addEventListener('error', (event) => taken(event.error, event), true);
  window.addEventListener('unhandledrejection', (event) => taken(event.reason, event), true);

  function start() {
    $('ended').hidden = true;
    state.exitCode = null;
    state.end = null;
    state.brokeDown = null;
    state.runs += 1;
    const { queue } = keys;
    const current = { queue, module: null, over: false };
    run = current;
    let endKind = 'error';  // until the game says otherwise (a start that failed says nothing)
    const page = {
      write: (bytes) => {
        terminal.write(bytes);
        spoken.write(bytes);
      },
      take: (room) => queue.take(room),
      // Whether the game waits for a key with no time limit, past any pause
      // of its own (the tests wait for it before a key that counts).
      wait: (timeout) => {
        spoken.waiting();
        state.idle = timeout < 0;
        return queue.wait(timeout).finally(() => { state.idle = false; });
      },
      discard: () => queue.discard(),
      columns: () => terminal.cols,
      rows: () => terminal.rows,
      matchFile: (path) => storage.matchPath(path),
      takeFile: (path) => storage.take(current.module.FS, path),
      giveBackFile: (path, write) => storage.giveBack(current.module.FS, path, write),
      ending: (kind) => { endKind = END_NAMES.get(kind) || 'error'; },
      ended: async (code) => {
        if (!over(current)) return;
        await storage.finish(current.module.FS);
        state.end = code !== 0 ? 'error' : endKind;
        state.exitCode = code;
        showEnd(state.end, code, fitFont);
      },
    };
    const started = createZarvell({
      zarvellPage: page,
      // The module compiled at the page's start, instantiated afresh.
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled),
                                                        (error) => brokeDown(current, error));
        return {};
      },
      preRun: [(m) => {
        current.module = m;
        m.FS.mkdir(ZARVELL_FOLDER);
        m.FS.chdir(ZARVELL_FOLDER);
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => brokeDown(current, what),
    });
    if (started && started.catch) started.catch((error) => brokeDown(current, error));
  }

  // Leaving the page in the middle of a game loses its balance: ask first.
  window.addEventListener('beforeunload', (event) => {
    if (!run) return;
    event.preventDefault();
    event.returnValue = '';
  });
  return { start };
}
