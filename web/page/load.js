// The page's files as they come, each within a time limit: the styles and
// scripts as elements, the game's code fetched here, with its progress shown,
// and compiled once, so that Play again needs no network. A file that fails
// is named in words: the server's answer, a connection that failed, or no
// answer within the limit.
const LOAD_LIMIT_MS = 20000;  // for a file to come, or for the game's code to go on coming

class LoadFailure extends Error {
  constructor(what, todo) {
    super(what);
    this.todo = todo;
  }
}

const RELOAD = 'Check the connection and reload the page.';
const INCOMPLETE = 'Reload the page; if that does not help, the site is incomplete.';

// Why `file` failed, asked of the server once more: its status, or no answer.
async function whyFailed(file) {
  try {
    const response = await fetch(file, { method: 'HEAD', cache: 'no-store' });
    if (!response.ok) return new LoadFailure(`${file} did not load: the server answered ${response.status}.`, INCOMPLETE);
  } catch { /* no answer now either */ }
  return new LoadFailure(`${file} did not load: the connection failed.`, RELOAD);
}

const noAnswer = (file) => new LoadFailure(
  `${file} did not load: no answer within ${LOAD_LIMIT_MS / 1000} seconds.`, RELOAD);

// Adds the element that loads `file` and resolves once it has; rejects with
// a LoadFailure.
function loadElement(element, file) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(noAnswer(file)), LOAD_LIMIT_MS);
    element.addEventListener('load', () => { clearTimeout(timer); resolve(); });
    element.addEventListener('error', () => { clearTimeout(timer); whyFailed(file).then(reject); });
    document.head.appendChild(element);
  });
}

function loadScript(file) {
  const script = document.createElement('script');
  script.src = file;  // run as soon as it comes: the page's scripts do not need each other
  return loadElement(script, file);
}

function loadStyle(file) {
  const link = document.createElement('link');
  link.rel = 'stylesheet';
  link.href = file;
  return loadElement(link, file);
}

// The game's code, compiled; `progress(fraction)` hears how much has come.
async function loadGame(file, bytes, progress) {
  const abort = new AbortController();
  let timer = setTimeout(() => abort.abort(), LOAD_LIMIT_MS);
  const still = () => {
    clearTimeout(timer);
    timer = setTimeout(() => abort.abort(), LOAD_LIMIT_MS);
  };
  const failed = (error) => (abort.signal.aborted ? noAnswer(file)
    : error instanceof LoadFailure ? error : new LoadFailure(`${file} did not load: the connection failed.`, RELOAD));
  let code;
  try {
    const response = await fetch(file, { signal: abort.signal });
    if (!response.ok) throw new LoadFailure(`${file} did not load: the server answered ${response.status}.`, INCOMPLETE);
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      still();
      parts.push(value);
      got += value.length;
      progress(Math.min(1, got / bytes));
    }
    code = new Uint8Array(got);
    let at = 0;
    for (const part of parts) {
      code.set(part, at);
      at += part.length;
    }
  } catch (error) {
    throw failed(error);
  } finally {
    clearTimeout(timer);
  }
  try {
    return await WebAssembly.compile(code);
  } catch (error) {
    throw new LoadFailure(`${file} is damaged: ${error.message}.`, INCOMPLETE);
  }
}
