// The link to the ticket file, always holding the file as it was last
// stored, here or in another tab.
function setUpFileLink(storage) {
  const link = $('download');
  const showFile = async () => {
    const record = await storage.read(ZARVELL_FILE);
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
  storage.onChange((name) => { if (name === ZARVELL_FILE) showFile(); });
  showFile();
}
