// The controls around the terminal: the keys a touch keyboard lacks, F2 to
// leave the terminal for them, the screen reader mode and full screen. Every
// control gives the keys back to the terminal once used.

// The keys a touch keyboard lacks, with the bytes the terminal sends for them.
const TOUCH_KEYS = [
  ['Esc', '\x1b'], ['Ins', '\x1b[2~'], ['Del', '\x1b[3~'], ['Tab', '\t'],
  ['\u2190', '\x1b[D'], ['\u2192', '\x1b[C'], ['\u2191', '\x1b[A'], ['\u2193', '\x1b[B'],
  ['Home', '\x1b[H'], ['End', '\x1b[F'], ['Ctrl-\u2190', '\x1b[1;5D'], ['Ctrl-\u2192', '\x1b[1;5C'],
  ['Ctrl-End', '\x1b[1;5F'], ['Ctrl-T', '\x14'], ['Ctrl-C', '\x03'],
];
const TOUCH_KEY_NAMES = { 'Ctrl-\u2190': 'Ctrl-Left', 'Ctrl-\u2192': 'Ctrl-Right', '\u2190': 'Left', '\u2192': 'Right',
                          '\u2191': 'Up', '\u2193': 'Down' };
const LEAVE_KEY = 'F2';  // the game does nothing with it; the page takes it to leave the terminal

// F2 leaves the terminal for the first button; the terminal never sees it.
function setUpLeaveKey(terminal) {
  terminal.attachCustomKeyEventHandler((event) => {
    if (event.key !== LEAVE_KEY || event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return true;
    if (event.type === 'keydown') {
      event.preventDefault();
      $('keys').querySelector('button').focus();
    }
    return false;
  });
}

function setUpTouchKeys(terminal) {
  const keys = $('keys');
  for (const [label, bytes] of TOUCH_KEYS) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    if (TOUCH_KEY_NAMES[label]) button.setAttribute('aria-label', TOUCH_KEY_NAMES[label]);
    button.addEventListener('click', () => { terminal.input(bytes, true); terminal.focus(); });
    keys.appendChild(button);
  }
}

// Screen reader mode: xterm.js then keeps the rows in the accessibility tree.
function setUpReaderMode(terminal) {
  const reader = $('reader');
  reader.checked = terminal.options.screenReaderMode;
  reader.addEventListener('change', () => {
    terminal.options.screenReaderMode = reader.checked;
    settings.set('reader', reader.checked ? 'on' : 'off');
  });
}

// Full screen, with the keyboard lock where the browser has it, so that
// Ctrl-T, Ctrl-N and Ctrl-W reach the game.
function setUpFullScreen(terminal, fitFont) {
  const fullScreen = $('full-screen');
  if (!document.documentElement.requestFullscreen) fullScreen.hidden = true;
  // A lock refused once full screen has come is said as that, not as full
  // screen refused.
  const lockKeys = async () => {
    if (!navigator.keyboard || !navigator.keyboard.lock) return;
    try {
      await navigator.keyboard.lock();
    } catch (error) {
      $('notice').textContent = `Full screen came, but the browser refused the keyboard lock (${error.message}): ` +
                                'Ctrl-T, Ctrl-N and Ctrl-W stay the browser\'s.';
    }
  };
  fullScreen.addEventListener('click', async () => {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
      } else {
        await document.documentElement.requestFullscreen();
        await lockKeys();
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
}

// Every control gives the keys back to the terminal once used (full screen
// above, once it has come).
function giveKeysBackAfterControls(terminal) {
  for (const id of ['mute', 'reader', 'download']) {
    $(id).addEventListener('click', () => setTimeout(() => terminal.focus()));
  }
}
