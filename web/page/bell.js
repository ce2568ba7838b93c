// The bell: a short tone, unless muted, and a flash of the terminal.
const BELL_MS = 120;

function setUpBell(terminal) {
  const mute = $('mute');
  mute.checked = settings.get('mute') === 'on';
  mute.addEventListener('change', () => settings.set('mute', mute.checked ? 'on' : 'off'));
  let audio = null;
  let flashTimer = null;
  window.zarvell.bells = 0;
  terminal.onBell(() => {
    window.zarvell.bells += 1;
    $('terminal').classList.add('flash');
    clearTimeout(flashTimer);
    flashTimer = setTimeout(() => $('terminal').classList.remove('flash'), BELL_MS);
    if (mute.checked || !window.AudioContext) return;
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 800;
      volume.gain.value = 0.1;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + BELL_MS / 1000);
    } catch { /* no sound here: the flash is the bell */ }
  });
}
