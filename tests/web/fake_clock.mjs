// The page's clock fixed from outside the game, as the clock shim fixes the
// binary's: an init script that replaces Date before any script of the page
// runs. The list is the shim's ("A", "A,B,C" with the last repeating, "A+3"
// moving on 3 hundredths a reading). A reading is taken when a Date made
// without arguments is first asked for a field of the local time, as the
// game's clock does; the page's other uses of Date (the terminal's timers ask
// only for the instant) keep the real time and take no reading.
export function fixClock(list) {
  const RealDate = Date;
  const [times, step] = list.split('+');
  const readings = times.split(',').map((t) => {
    const [h, m, s, c] = t.split(/[:.]/).map(Number);
    return ((h * 60 + m) * 60 + s) * 100 + c;
  });
  const hundredthsStep = step === undefined ? 0 : Number(step);
  let taken = 0;
  function next() {
    const k = taken++;
    const last = readings.length - 1;
    const n = k <= last ? readings[k] : readings[last] + (k - last) * hundredthsStep;
    return n % 8640000;
  }
  const pending = new WeakSet();
  class FixedDate extends RealDate {
    constructor(...args) {
      super(...args);
      if (args.length === 0) pending.add(this);
    }
  }
  for (const field of ['getHours', 'getMinutes', 'getSeconds', 'getMilliseconds']) {
    const real = RealDate.prototype[field];
    FixedDate.prototype[field] = function () {
      if (pending.has(this)) {
        pending.delete(this);
        const n = next();
        this.setFullYear(2000, 0, 1);  // a day without a change of clocks
        // Late in its hundredth, so that a clock that rounds reads the next one.
        this.setHours(Math.floor(n / 360000), Math.floor(n / 6000) % 60, Math.floor(n / 100) % 60, (n % 100) * 10 + 9);
      }
      return real.call(this);
    };
  }
  globalThis.Date = FixedDate;
}
