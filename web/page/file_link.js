// The link to the ticket file, always holding the file as it was last
// stored, here or in another tab.
function setUpFileLink(storage) {
  const link = $('download');
  const showFile = async () => {
    const name = await storage.match(ZARVELL_FILE);
    const record = await storage.read(name);
    const old = link.href;
    if (record instanceof Uint8Array) {
      link.href = URL.createObjectURL(new Blob([record], { type: 'application/octet-stream' }));
      link.download = name;
      link.textContent = `Download ${name}`;
      link.hidden = false;
      $('no-file').hidden = true;
    } else {
      link.removeAttribute('href');
      link.hidden = true;
      $('no-file').hidden = false;
    }
    if (old) URL.revokeObjectURL(old);
  };
  // The file the game's name stands for may be stored under another case.
  storage.onChange(showFile);
  showFile();
}
