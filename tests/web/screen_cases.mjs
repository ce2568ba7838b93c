// The screen cases of tests/screen/cases, read as the terminal runner reads
// them (tests/screen/screen_case.cpp): the format is in that folder's README.
// The page plays them as the platform "page".
import { readdirSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';

export function unescapeKeys(text) {
  const escapes = { r: '\r', n: '\n', t: '\t', e: '\x1b', '\\': '\\' };
  let out = '';
  for (let i = 0; i < text.length; ++i) {
    if (text[i] !== '\\' || i + 1 === text.length) {
      out += text[i];
      continue;
    }
    const e = text[++i];
    if (e in escapes) {
      out += escapes[e];
    } else if (e === 'x' && i + 2 < text.length) {
      out += String.fromCharCode(parseInt(text.slice(i + 1, i + 3), 16));
      i += 2;
    } else {
      throw new Error(`unknown escape \\${e}`);
    }
  }
  return out;
}

// The first word of the text and the rest behind its blank.
function firstWord(text) {
  const space = text.indexOf(' ');
  return space < 0 ? [text, ''] : [text.slice(0, space), text.slice(space + 1)];
}

export function readScreenCase(path) {
  const c = { name: basename(path, '.txt'), clock: '', storageRefused: false, before: '', skipped: new Set(),
              steps: [] };
  readFileSync(path, 'utf8').split('\n').forEach((raw, index) => {
    const text = raw.replace(/[ \r]+$/, '');
    if (text === '' || text.startsWith('#')) return;
    let [verb, argument] = firstWord(text);
    let except = '';
    if (verb === 'except') {
      let step;
      [except, step] = firstWord(argument);
      [verb, argument] = firstWord(step);
    }
    if (verb === 'clock') c.clock = argument;
    else if (verb === 'storage' && argument === 'refused') c.storageRefused = true;
    else if (verb === 'before') c.before = unescapeKeys(argument);
    else if (verb === 'skip') c.skipped.add(firstWord(argument)[0]);
    else c.steps.push({ line: index + 1, verb, argument, except });
  });
  return c;
}

export function readScreenCases(folder) {
  return readdirSync(folder).filter((f) => f.endsWith('.txt')).sort()
    .map((f) => readScreenCase(join(folder, f)));
}
