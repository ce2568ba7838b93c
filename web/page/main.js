// The page around the game: an 80 x 25 terminal emulator, the game's runs in
// it one after another, the ticket file in the browser's storage
// (storage/), and what a player expects of a page: a link to the file, the
// bell, full screen, a size that fits, a screen reader mode, help.
window.zarvell = { folder: ZARVELL_FOLDER, file: ZARVELL_FILE, state: { runs: 0, exitCode: null, end: null, idle: false },
                   failure: null };

function makeTerminal() {
  const terminal = new Terminal({
    cols: 80, rows: 25, scrollback: 0, cursorBlink: true,
    screenReaderMode: settings.get('reader') === 'on',
    theme: { background: '#000000', foreground: '#c0c0c0' },
  });
  terminal.open($('terminal'));
  window.zarvell.terminal = terminal;
  return terminal;
}

// The site kept for playing offline (service_worker.js), for this copy's
// folder: after the game has come, so that its files do not share the line
// with the worker's copies. Why not, or '' when it is kept.
async function keepOffline() {
  try {
    if (!navigator.serviceWorker) return 'this browser has no service workers';
    await navigator.serviceWorker.register('service_worker.js');
    return '';
  } catch (error) {
    return `the browser refused its service worker (${error.name})`;
  }
}

async function startPage() {
  // page.js came: the words for a page whose script never comes can go.
  $('stuck').remove();
  const problem = loadProblem();
  if (problem) {
    fail(...problem);
    return;
  }
  const loading = $('loading');
  const game = loadGame('zarvell.wasm', GAME_BYTES, (part) => {
    loading.textContent = `Loading the game: ${Math.round(part * 100)}%`;
  });
  const engine = loadScript('zarvell.js');
  const stored = ZarvellStorage.open(ZARVELL_FOLDER, (ok) => {
    $('notice').textContent = ok
      ? 'The browser removed this site\'s stored data while the page was open: the ticket file starts afresh.'
      : 'The browser removed this site\'s stored data while the page was open and gives no storage now: ' +
        'reload the page to play on a ticket file kept in the page.';
  });
  let terminal;
  let keys;
  let storage;
  let compiled;
  try {
    await Promise.all([loadStyle('xterm.css'), loadStyle('page.css'), loadScript('xterm.js')]);
    if (typeof Terminal !== 'function') throw new LoadFailure('xterm.js did not load: it is damaged.', INCOMPLETE);
    terminal = makeTerminal();
    keys = typedKeys(terminal);
    [compiled, storage] = await Promise.all([game, stored, engine]);
    if (typeof createZarvell !== 'function') throw new LoadFailure('zarvell.js did not load: it is damaged.', INCOMPLETE);
  } catch (error) {
    if (error instanceof LoadFailure) fail(error.message, error.todo);
    else fail('The page did not start.', `${error.message}. ${INCOMPLETE}`);
    return;
  }
  loading.remove();

  const fitFont = fontFitter(terminal);
  fitFont();
  window.addEventListener('resize', fitFont);
  if (document.fonts) document.fonts.ready.then(fitFont);

  setUpLeaveKey(terminal);
  setUpBell(terminal);
  setUpReaderMode(terminal);
  setUpFullScreen(terminal, fitFont);
  giveKeysBackAfterControls(terminal);
  setUpFileLink(storage);
  const runs = gameRuns(terminal, keys, storage, compiled, fitFont);
  setUpTouchKeys(terminal);
  $('again').addEventListener('click', () => { terminal.focus(); runs.start(); });
  window.zarvell.storage = storage;
  $('notice').textContent = noticeOf(storage, '');
  fitFont();
  terminal.focus();
  runs.start();
  const offline = await keepOffline();
  if (offline && isSecureContext) {
    $('notice').textContent = noticeOf(storage, offline);
    fitFont();
  }
}

startPage();
