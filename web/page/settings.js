// The player's choices (mute, screen reader mode), kept where the browser
// lets the page keep them, else for this visit only.
const settings = {
  get: (name) => { try { return localStorage.getItem(`zarvell ${name}`); } catch { return null; } },
  set: (name, value) => { try { localStorage.setItem(`zarvell ${name}`, value); } catch { /* this visit only */ } },
  kept: () => {
    try {
      return Boolean(self.localStorage);
    } catch {
      return false;
    }
  },
};
