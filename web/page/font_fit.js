// The largest font at which 80 x 25 cells and the rows below the terminal
// fit the viewport, with a margin. Cells do not grow exactly with the font
// (they are whole device pixels), so the size found from one measure is
// stepped up or down until it is the largest that fits.
const FIT_MARGIN = 8;
const FIT_BELOW = ['terminal', 'keys', 'ended', 'controls', 'notice'];

// The smallest font tried, 4 device pixels: zoomed in, a CSS pixel is
// several of them, and the terminal still shrinks until all fits.
const smallestFont = () => Math.max(1, Math.ceil(4 / (window.devicePixelRatio || 1)));

// A function that fits the terminal's font to the viewport as it is now.
function fontFitter(terminal) {
  return () => {
    const box = $('terminal');
    const room = () => {
      const bottom = Math.max(...FIT_BELOW.map((id) => $(id).getBoundingClientRect().bottom)) + window.scrollY;
      return { width: document.documentElement.clientWidth - FIT_MARGIN - box.getBoundingClientRect().width,
               height: window.innerHeight - FIT_MARGIN - bottom };
    };
    const fits = () => {
      const left = room();
      return left.width >= 0 && left.height >= 0;
    };
    const size = terminal.options.fontSize;
    const left = room();
    const { width, height } = box.getBoundingClientRect();
    const least = smallestFont();
    let next = Math.max(least, Math.floor(size * Math.min((width + left.width) / width, (height + left.height) / height)));
    terminal.options.fontSize = next;
    for (let step = 0; step < 40 && next > least && !fits(); ++step) terminal.options.fontSize = --next;
    for (let step = 0; step < 40 && fits(); ++step) {
      terminal.options.fontSize = next + 1;
      if (!fits()) {
        terminal.options.fontSize = next;
        break;
      }
      next += 1;
    }
  };
}
