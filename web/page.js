'use strict';
// The page around the game: an 80 x 25 terminal emulator, the game's runs in
// it one after another, the ticket file in the browser's storage.
(() => {
  const FOLDER = '/zarvell';  // the storage, and the game's current directory
  const FILE = 'zarvell.dat';
  // The keys a touch keyboard lacks, with the bytes the terminal sends for them.
  const KEYS = [
    ['Esc', '\x1b'], ['Ins', '\x1b[2~'], ['\u2190', '\x1b[D'], ['\u2192', '\x1b[C'],
    ['\u2191', '\x1b[A'], ['\u2193', '\x1b[B'], ['Home', '\x1b[H'], ['End', '\x1b[F'],
    ['Ctrl-T', '\x14'], ['Ctrl-C', '\x03'],
  ];

  const terminal = new Terminal({
    cols: 80, rows: 25, scrollback: 0, cursorBlink: true,
    theme: { background: '#000000', foreground: '#c0c0c0' },
  });
  terminal.open(document.getElementById('terminal'));
  // The 80 columns fit the width of a phone too: a monospace character is
  // about 0.6 of the font size wide.
  const fitFont = () => {
    const room = document.documentElement.clientWidth - 24;
    terminal.options.fontSize = Math.max(6, Math.min(15, Math.floor(room / 80 / 0.6)));
  };
  fitFont();
  window.addEventListener('resize', fitFont);
  terminal.focus();

  // What the terminal hands on, kept until the game reads it.
  class InputQueue {
    constructor() { this.bytes = []; this.wake = null; }
    push(bytes) {
      for (const b of bytes) this.bytes.push(b);
      if (this.wake) this.wake(true);
    }
    take(room) { return Uint8Array.from(this.bytes.splice(0, room)); }
    discard() { this.bytes.length = 0; }
    // Resolves true when bytes are there, false after timeout ms (-1: never).
    wait(timeout) {
      if (this.bytes.length) return Promise.resolve(true);
      return new Promise((resolve) => {
        const timer = timeout >= 0 ? setTimeout(() => this.wake(false), timeout) : null;
        this.wake = (came) => { clearTimeout(timer); this.wake = null; resolve(came); };
      });
    }
  }

  const encoder = new TextEncoder();
  let input = null;  // the queue of the run in progress
  let game = null;   // the module of the latest run
  terminal.onData((data) => { if (input) input.push(encoder.encode(data)); });

  function syncStorage(module, populate) {
    return new Promise((resolve) => module.FS.syncfs(populate, (error) => {
      if (error) console.warn('storage:', error);
      resolve(!error);
    }));
  }

  // The folder in IndexedDB, read in before the run begins.
  function mountStorage(module) {
    module.FS.mkdir(FOLDER);
    module.FS.mount(module.FS.filesystems.IDBFS, {}, FOLDER);
    module.FS.chdir(FOLDER);
    module.addRunDependency('storage');
    syncStorage(module, true).then(() => module.removeRunDependency('storage'));
  }

  const ended = document.getElementById('ended');
  const state = { runs: 0, exitCode: null };

  function start() {
    ended.hidden = true;
    state.exitCode = null;
    state.runs += 1;
    const queue = new InputQueue();
    input = queue;
    let module = null;
    const page = {
      write: (bytes) => terminal.write(bytes),
      take: (room) => queue.take(room),
      wait: (timeout) => queue.wait(timeout),
      discard: () => queue.discard(),
      columns: () => terminal.cols,
      rows: () => terminal.rows,
      sync: () => syncStorage(module, false),
      ended: (code) => {
        if (input === queue) input = null;
        state.exitCode = code;
        document.getElementById('exit-code').textContent = `The game ended (exit code ${code}).`;
        ended.hidden = false;
        document.getElementById('again').focus();
      },
    };
    createZarvell({
      zarvellPage: page,
      preRun: [(m) => { module = m; game = m; mountStorage(m); }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    });
  }

  const keys = document.getElementById('keys');
  for (const [label, bytes] of KEYS) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.addEventListener('click', () => { terminal.input(bytes, true); terminal.focus(); });
    keys.appendChild(button);
  }

  document.getElementById('again').addEventListener('click', () => { terminal.focus(); start(); });

  document.getElementById('download').addEventListener('click', (event) => {
    const note = document.getElementById('note');
    let bytes = null;
    try { bytes = game.FS.readFile(`${FOLDER}/${FILE}`); } catch (e) { bytes = null; }
    if (!bytes) {
      event.preventDefault();
      note.textContent = 'No ticket file yet: play a round first.';
      return;
    }
    note.textContent = '';
    const link = event.currentTarget;
    URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  });

  // For the browser tests: the terminal, the runs and the storage.
  window.zarvell = { terminal, state, storage: () => game && game.FS, folder: FOLDER, file: FILE };
  start();
})();
