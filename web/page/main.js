// The page around the game: an 80 x 25 terminal emulator, the game's runs in
// it one after another, the ticket file in the browser's storage
// (storage/), and what a player expects of a page: a link to the file, the
// bell, full screen, a size that fits, a screen reader mode, help.
window.zarvell = { folder: ZARVELL_FOLDER, file: ZARVELL_FILE, state: { runs: 0, exitCode: null, end: null, idle: false },
                   failure: null };

function startPage() {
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

  const fitFont = fontFitter(terminal);
  fitFont();
  window.addEventListener('resize', fitFont);
  if (document.fonts) document.fonts.ready.then(fitFont);

  setUpLeaveKey(terminal);
  setUpBell(terminal);
  setUpReaderMode(terminal);
  setUpFullScreen(terminal, fitFont);
  giveKeysBackAfterControls(terminal);

  const begin = (storage) => {
    setUpFileLink(storage);
    if (!storage.persistent) {
      $('notice').textContent = `The tickets are not kept across reloads: ${storage.why}, so the ticket file ` +
                                'lives in this page only. Download it to keep it.';
      fitFont();
    }
    const runs = gameRuns(terminal, storage, fitFont);
    setUpTouchKeys(terminal);
    fitFont();
    $('again').addEventListener('click', () => { terminal.focus(); runs.start(); });
    window.zarvell.storage = storage;
    terminal.focus();
    runs.start();
  };

  // The site kept for playing offline (service_worker.js), for this copy's folder.
  if (navigator.serviceWorker) navigator.serviceWorker.register('service_worker.js').catch(() => {});
  ZarvellStorage.open(ZARVELL_FOLDER).then(begin);
}

startPage();
