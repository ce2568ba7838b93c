// What this browser, at this address, does not keep or give the page, said
// in one notice below the terminal.
function noticeOf(storage, offline) {
  const lines = [];
  if (!isSecureContext) {
    const lock = storage.lockKind === 'record'
      ? 'two tabs are kept apart by a lock record in the browser\'s local storage instead'
      : 'two of its tabs are not kept apart, so each keeps its own ticket file';
    lines.push(`This address (${location.origin}) is not a secure context, so the browser gives it no offline play ` +
               `and no Web Locks: ${lock}. Served over https, or at localhost, it has both.`);
  } else if (offline) {
    lines.push(`The page does not play offline here: ${offline}.`);
  }
  if (!storage.persistent) {
    lines.push(`The tickets are not kept across reloads: ${storage.why}, so the ticket file lives in this page ` +
               'only. Download it to keep it.');
  }
  if (!settings.kept()) lines.push('The mute and screen reader choices are not remembered either.');
  return lines.join(' ');
}
