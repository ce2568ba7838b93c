'use strict';
// The page around the game: an 80 x 25 terminal emulator, the game's runs in
// it one after another, the ticket file in the browser's storage
// (storage.js), and what a player expects of a page: a link to the file, the
// bell, full screen, a size that fits, a screen reader mode, help.
(() => {
  const FOLDER = '/zarvell';  // the run's folder, and its current directory
  const FILE = 'zarvell.dat';
  // The keys a touch keyboard lacks, with the bytes the terminal sends for them.
  const KEYS = [
    ['Esc', '\x1b'], ['Ins', '\x1b[2~'], ['Del', '\x1b[3~'], ['Tab', '\t'],
    ['\u2190', '\x1b[D'], ['\u2192', '\x1b[C'], ['\u2191', '\x1b[A'], ['\u2193', '\x1b[B'],
    ['Home', '\x1b[H'], ['End', '\x1b[F'], ['Ctrl-\u2190', '\x1b[1;5D'], ['Ctrl-\u2192', '\x1b[1;5C'],
    ['Ctrl-End', '\x1b[1;5F'], ['Ctrl-T', '\x14'], ['Ctrl-C', '\x03'],
  ];
  const KEY_NAMES = { 'Ctrl-\u2190': 'Ctrl-Left', 'Ctrl-\u2192': 'Ctrl-Right', '\u2190': 'Left', '\u2192': 'Right',
                      '\u2191': 'Up', '\u2193': 'Down' };
  const LEAVE_KEY = 'F2';  // the game does nothing with it; the page takes it to leave the terminal
  const BELL_MS = 120;
  const $ = (id) => document.getElementById(id);

  // A page that cannot start says what failed and what to do, in place of a
  // black terminal.
  function fail(what, todo) {
    const box = $('failure');
    box.textContent = '';
    const head = document.createElement('strong');
    head.textContent = what;
    box.append(head, ` ${todo}`);
    box.hidden = false;
    for (const id of ['terminal', 'keys', 'controls', 'ended']) $(id).hidden = true;
    if (window.zarvell) window.zarvell.failure = what;
  }

  function loadProblem() {
    if (location.protocol === 'file:') {
      return ['The page was opened from a file.',
              'Browsers do not let a page read its game from the disk: serve the folder instead (scripts/web does) ' +
              'and open the address it prints.'];
    }
    if (typeof WebAssembly !== 'object') {
      return ['This browser runs no WebAssembly.', 'Play in a browser that does, or switch WebAssembly back on.'];
    }
    if (typeof Terminal !== 'function' || typeof createZarvell !== 'function' || typeof ZarvellStorage !== 'object') {
      return ['A file of the page did not load.', 'Reload the page; if that does not help, the site is incomplete.'];
    }
    return null;
  }

  const settings = {
    get: (name) => { try { return localStorage.getItem(`zarvell ${name}`); } catch { return null; } },
    set: (name, value) => { try { localStorage.setItem(`zarvell ${name}`, value); } catch { /* kept for this visit only */ } },
  };

  window.zarvell = { folder: FOLDER, file: FILE, state: { runs: 0, exitCode: null, end: null }, failure: null };
  const problem = loadProblem();
  if (problem) {
    fail(...problem);
    return;
  }

  const terminal = new Terminal({
    cols: 80, rows: 25, scrollback: 0, cursorBlink: true,
    screenReaderMode: settings.get('reader') === 'on',
    theme: { background: '#000000', foreground: '#c0c0c0' },
  });
  terminal.open($('terminal'));
  window.zarvell.terminal = terminal;

  // The largest font at which 80 x 25 cells and the rows below the terminal
  // fit the viewport, with a margin. Cells do not grow exactly with the font
  // (they are whole device pixels), so the size found from one measure is
  // stepped up or down until it is the largest that fits.
  const MARGIN = 8;
  const BELOW = ['terminal', 'keys', 'ended', 'controls', 'notice'];
  // The smallest font tried, 4 device pixels: zoomed in, a CSS pixel is
  // several of them, and the terminal still shrinks until all fits.
  const smallestFont = () => Math.max(1, Math.ceil(4 / (window.devicePixelRatio || 1)));
  const fitFont = () => {
    const box = $('terminal');
    const room = () => {
      const bottom = Math.max(...BELOW.map((id) => $(id).getBoundingClientRect().bottom)) + window.scrollY;
      return { width: document.documentElement.clientWidth - MARGIN - box.getBoundingClientRect().width,
               height: window.innerHeight - MARGIN - bottom };
    };
    const fits = () => {
      const left = room();
      return left.width >= 0 && left.height >= 0;
    };
    const size = terminal.options.fontSize;
    const left = room();
    const { width, height } = box.getBoundingClientRect();
    const least = smallestFont();
    let next = Math.max(least, Math.floor(size * Math.min((width + left.width) / width, (height + left.height) / height)));
    terminal.options.fontSize = next;
    for (let step = 0; step < 40 && next > least && !fits(); ++step) terminal.options.fontSize = --next;
    for (let step = 0; step < 40 && fits(); ++step) {
      terminal.options.fontSize = next + 1;
      if (!fits()) {
        terminal.options.fontSize = next;
        break;
      }
      next += 1;
    }
  };
  fitFont();
  window.addEventListener('resize', fitFont);
  if (document.fonts) document.fonts.ready.then(fitFont);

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
  terminal.onData((data) => { if (input) input.push(encoder.encode(data)); });

  // F2 leaves the terminal for the first button; the terminal never sees it.
  terminal.attachCustomKeyEventHandler((event) => {
    if (event.key !== LEAVE_KEY || event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return true;
    if (event.type === 'keydown') {
      event.preventDefault();
      $('keys').querySelector('button').focus();
    }
    return false;
  });

  // The bell: a short tone, unless muted, and a flash of the terminal.
  const mute = $('mute');
  mute.checked = settings.get('mute') === 'on';
  mute.addEventListener('change', () => settings.set('mute', mute.checked ? 'on' : 'off'));
  let audio = null;
  let flashTimer = null;
  window.zarvell.bells = 0;
  terminal.onBell(() => {
    window.zarvell.bells += 1;
    $('terminal').classList.add('flash');
    clearTimeout(flashTimer);
    flashTimer = setTimeout(() => $('terminal').classList.remove('flash'), BELL_MS);
    if (mute.checked || !window.AudioContext) return;
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 800;
      volume.gain.value = 0.1;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + BELL_MS / 1000);
    } catch { /* no sound here: the flash is the bell */ }
  });

  // Screen reader mode: xterm.js then keeps the rows in the accessibility tree.
  const reader = $('reader');
  reader.checked = terminal.options.screenReaderMode;
  reader.addEventListener('change', () => {
    terminal.options.screenReaderMode = reader.checked;
    settings.set('reader', reader.checked ? 'on' : 'off');
  });

  // Full screen, with the keyboard lock where the browser has it, so that
  // Ctrl-T, Ctrl-N and Ctrl-W reach the game.
  const fullScreen = $('full-screen');
  if (!document.documentElement.requestFullscreen) fullScreen.hidden = true;
  fullScreen.addEventListener('click', async () => {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
      } else {
        await document.documentElement.requestFullscreen();
        if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
      }
    } catch (error) {
      $('notice').textContent = `Full screen was refused: ${error.message}`;
    }
    // Only once the screen has changed: the switch itself may move the focus.
    terminal.focus();
  });
  document.addEventListener('fullscreenchange', () => {
    fullScreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    fitFont();
  });

  // Leaving the page in the middle of a game loses its balance: ask first.
  window.addEventListener('beforeunload', (event) => {
    if (!input) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // Every control gives the keys back to the terminal once used (full
  // screen above, once it has come).
  for (const id of ['mute', 'reader', 'download']) {
    $(id).addEventListener('click', () => setTimeout(() => terminal.focus()));
  }

  const ENDS = { over: 'Game over.', break: 'Stopped with Ctrl-C.', error: 'Stopped by an error.' };
  // The ways a run ends as the game tells them, by number (platform/process.h).
  const END_KINDS = ['over', 'break', 'error'];

  function main(storage) {
    const link = $('download');
    // The link always holds the file as it was last stored.
    const showFile = async () => {
      const record = await storage.read(FILE);
      const old = link.href;
      if (record instanceof Uint8Array) {
        link.href = URL.createObjectURL(new Blob([record], { type: 'application/octet-stream' }));
        link.hidden = false;
        $('no-file').hidden = true;
      } else {
        link.removeAttribute('href');
        link.hidden = true;
        $('no-file').hidden = false;
      }
      if (old) URL.revokeObjectURL(old);
    };
    storage.onChange((name) => { if (name === FILE) showFile(); });
    showFile();
    if (!storage.persistent) {
      $('notice').textContent = `The tickets are not kept across reloads: ${storage.why}, so the ticket file ` +
                                'lives in this page only. Download it to keep it.';
      fitFont();
    }

    const ended = $('ended');
    const state = window.zarvell.state;

    function start() {
      ended.hidden = true;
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
        wait: (timeout) => queue.wait(timeout),
        discard: () => queue.discard(),
        columns: () => terminal.cols,
        rows: () => terminal.rows,
        takeFile: (path) => storage.take(module.FS, path),
        giveBackFile: (path, write) => storage.giveBack(module.FS, path, write),
        ending: (kind) => { endKind = END_KINDS[kind] || 'error'; },
        ended: async (code) => {
          if (input === queue) input = null;
          await storage.finish(module.FS);
          state.end = code !== 0 ? 'error' : endKind;
          state.exitCode = code;
          $('end-words').textContent = `${ENDS[state.end]} (exit code ${code})`;
          ended.hidden = false;
          fitFont();
          $('again').focus();
        },
      };
      const started = createZarvell({
        zarvellPage: page,
        preRun: [(m) => {
          module = m;
          m.FS.mkdir(FOLDER);
          m.FS.chdir(FOLDER);
        }],
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onAbort: () => fail('The game did not load (zarvell.wasm is missing or damaged).',
                            'Reload the page; if that does not help, the site is incomplete.'),
      });
      if (started && started.catch) started.catch(() => {});
    }

    const keys = $('keys');
    for (const [label, bytes] of KEYS) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      if (KEY_NAMES[label]) button.setAttribute('aria-label', KEY_NAMES[label]);
      button.addEventListener('click', () => { terminal.input(bytes, true); terminal.focus(); });
      keys.appendChild(button);
    }
    fitFont();

    $('again').addEventListener('click', () => { terminal.focus(); start(); });
    window.zarvell.storage = storage;
    terminal.focus();
    start();
  }

  // The site kept for playing offline (service_worker.js), for this copy's folder.
  if (navigator.serviceWorker) navigator.serviceWorker.register('service_worker.js').catch(() => {});
  ZarvellStorage.open(FOLDER).then(main);
})();
