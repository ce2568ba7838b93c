// What the terminal hands on, kept until the game reads it.
class InputQueue {
  constructor() { this.bytes = []; this.wake = null; }
  push(bytes) {
    for (const b of bytes) this.bytes.push(b);
    if (this.wake) this.wake(true);
  }
  take(room) { return Uint8Array.from(this.bytes.splice(0, room)); }
  discard() { this.bytes.length = 0; }
  // Resolves true when bytes are there, false after timeout ms (-1: never).
  wait(timeout) {
    if (this.bytes.length) return Promise.resolve(true);
    return new Promise((resolve) => {
      const timer = timeout >= 0 ? setTimeout(() => this.wake(false), timeout) : null;
      this.wake = (came) => { clearTimeout(timer); this.wake = null; resolve(came); };
    });
  }
}
