// A page that cannot start says what failed and what to do, in place of a
// black terminal.
const $ = (id) => document.getElementById(id);

function fail(what, todo) {
  const box = $('failure');
  box.textContent = '';
  const head = document.createElement('strong');
  head.textContent = what;
  box.append(head, ` ${todo}`);
  box.hidden = false;
  for (const id of ['terminal', 'keys', 'controls', 'ended', 'loading']) {
    if ($(id)) $(id).hidden = true;
  }
  if (window.zarvell) window.zarvell.failure = what;
}

// Why the page cannot start here, as [what, todo], or null.
function loadProblem() {
  if (location.protocol === 'file:') {
    return ['The page was opened from a file.',
            'Browsers do not let a page read its game from the disk: serve the folder instead (scripts/web does) ' +
            'and open the address it prints.'];
  }
  if (typeof WebAssembly !== 'object') {
    return ['This browser runs no WebAssembly.', 'Play in a browser that does, or switch WebAssembly back on.'];
  }
  return null;
}
