// The ways a run ends, in words below the terminal, with Play again.
const END_WORDS = { over: 'Game over.', break: 'Stopped with Ctrl-C.', error: 'Stopped by an error.' };
// The page's name of each end the game tells (PAGE_CONTRACT.EndKind).
const END_NAMES = new Map([[PAGE_CONTRACT.EndKind.normal, 'over'], [PAGE_CONTRACT.EndKind.on_break, 'break'],
                           [PAGE_CONTRACT.EndKind.on_error, 'error']]);

// `code` is the run's exit code; a run that broke down has none, and the
// reason instead.
function showEnd(end, code, fitFont, reason = '') {
  $('end-words').textContent = reason
    ? `Stopped by an error: the game broke down (${reason}). The ticket file is kept as it was last stored.`
    : `${END_WORDS[end]} (exit code ${code})`;
  $('ended').hidden = false;
  fitFont();
  $('again').focus();
}
