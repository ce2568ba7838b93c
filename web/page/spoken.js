// The game's lines for a screen reader, each said as a line of its own.
// xterm.js's live region hears only the printed characters, so the lines
// that the game places with cursor moves run together there ("sorry you
// lose!!zarvellmoney: $ 4998"). This one reads the game's bytes: a line ends
// where a line feed or a cursor move leaves it, and what the game has
// written when it waits for keys (its question) is said then.
const SPOKEN_LINES = 20;  // kept in the region, the oldest going first

function spokenLines(terminal) {
  const region = $('spoken');
  const decoder = new TextDecoder();
  let line = '';
  let said = 0;  // how much of the line has been said already
  let escape = '';  // an escape sequence not yet ended
  const say = () => {
    const text = line.slice(said).trim();
    said = line.length;
    if (!text || !terminal.options.screenReaderMode) return;
    const row = document.createElement('p');
    row.textContent = text;
    region.append(row);
    while (region.childElementCount > SPOKEN_LINES) region.firstElementChild.remove();
  };
  const end = () => {
    say();
    line = '';
    said = 0;
  };
  // A control sequence: moves to another row end the line.
  const sequence = (text) => {
    if (/^\x1b\[[\d;?]*[ABEFHf]$/.test(text) || text === '\x1b8' || text === '\x1bM') end();
  };
  const take = (char) => {
    if (escape) {
      escape += char;
      // ESC and one character; ESC ( and one (a character set); ESC [ up to its final byte.
      const finished = escape.length === 2 ? !'[()#'.includes(char)
        : escape[1] !== '[' || /[\x40-\x7e]/.test(char);
      if (finished || escape.length > 32) {
        sequence(escape);
        escape = '';
      }
    } else if (char === '\x1b') {
      escape = char;
    } else if (char === '\n') {
      end();
    } else if (char === '\b') {
      line = line.slice(0, -1);
      said = Math.min(said, line.length);
    } else if (char >= ' ') {
      line += char;
    }
  };
  return {
    // The game's bytes, as the terminal is given them.
    write: (bytes) => { for (const char of decoder.decode(bytes, { stream: true })) take(char); },
    // The game waits for keys: what it has written so far is said.
    waiting: say,
  };
}
