// The browser engines the page is tested in, behind one small interface so
// that each test is written once:
//   engine.name, engine.has.cdp (Chromium's DevTools protocol),
//   engine.newTab() -> tab (all tabs of an engine share one browser profile,
//   as a player's tabs do), engine.close()
//   tab.goto(url), tab.start(url) (without waiting for the page's load),
//   tab.reload(), tab.evaluate(fn, arg) (or an expression's
//   text), tab.click(selector),
//   tab.press(key) (keys as "Control+t", "ArrowLeft", "F2"), tab.close(),
//   tab.cdp(method, params) where engine.has.cdp, tab.frame(selector) -> the
//   frame's { evaluate, click }
// Chromium through playwright-core, Firefox ESR through puppeteer-core over
// WebDriver BiDi, WebKit through WebKitWebDriver and its MiniBrowser under
// xvfb-run. ENGINES (e.g. "chromium,firefox") picks some; an engine whose
// browser is not installed is left out with a line saying so.
import { spawn } from 'node:child_process';
import { closeSync, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createServer } from 'node:net';

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver';
const XVFB_RUN = '/usr/bin/xvfb-run';
const MINIBROWSER = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
  .map((d) => `${d}/webkit2gtk-4.1/MiniBrowser`).find(existsSync);

// Playwright's key names, split into modifiers and the key.
function splitKey(key) {
  const parts = key.split('+');
  return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
}

// A frame of a tab, for what a test asks of the page in it.
const frameTab = (frame) => ({ evaluate: (fn, arg) => frame.evaluate(fn, arg), click: (selector) => frame.click(selector) });

// A tab over a page of playwright or puppeteer, whose calls are alike.
function pageTab(page, more) {
  page.on('dialog', (dialog) => dialog.accept());
  return {
    page,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (selector) => page.click(selector),
    close: () => page.close(),
    ...more,
  };
}

async function chromium(conditions) {
  const { chromium: launcher } = await import('playwright-core');
  // A profile on disk, not an off-the-record one: only that has the storage
  // quota of a player's browser.
  const profile = mkdtempSync(join(tmpdir(), 'zarvell-chromium-'));
  if (conditions.siteData === 'blocked') {
    // The setting "Don't allow sites to save data", as the browser keeps it.
    mkdirSync(join(profile, 'Default'));
    writeFileSync(join(profile, 'Default', 'Preferences'),
                  JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
  }
  const args = ['--no-sandbox'];
  if (conditions.names) args.push(`--host-resolver-rules=${conditions.names.map((n) => `MAP ${n} 127.0.0.1`).join(',')}`);
  const context = await launcher.launchPersistentContext(profile, { executablePath: CHROMIUM, args });
  return {
    name: 'chromium',
    has: { cdp: true },
    async newTab() {
      const page = await context.newPage();
      let session = null;
      return pageTab(page, {
        press: (key) => page.keyboard.press(key),
        start: (url) => page.goto(url, { waitUntil: 'commit' }),
        async cdp(method, params) {
          session = session || await context.newCDPSession(page);
          return session.send(method, params);
        },
        resize: (width, height) => page.setViewportSize({ width, height }),
        frame: async (selector) => frameTab(await (await page.$(selector)).contentFrame()),
      });
    },
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function firefox(conditions) {
  if (!existsSync(FIREFOX)) return null;
  const { default: puppeteer } = await import('puppeteer-core');
  const prefs = {};
  // "Block all cookies", which blocks every kind of site data with them.
  if (conditions.siteData === 'blocked') prefs['network.cookie.cookieBehavior'] = 2;
  // Names the browser itself resolves to the loopback address.
  if (conditions.names) prefs['network.dns.localDomains'] = conditions.names.join(',');
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true,
                                           extraPrefsFirefox: prefs });
  const context = await browser.createBrowserContext();
  return {
    name: 'firefox',
    has: { cdp: false },
    async newTab() {
      const page = await context.newPage();
      return pageTab(page, {
        start: (url) => page.goto(url, { waitUntil: 'domcontentloaded' }),
        async press(key) {
          const { modifiers, key: last } = splitKey(key);
          for (const m of modifiers) await page.keyboard.down(m);
          await page.keyboard.press(last);
          for (const m of modifiers.reverse()) await page.keyboard.up(m);
        },
        resize: (width, height) => page.setViewport({ width, height }),
        frame: async (selector) => frameTab(await (await page.$(selector)).contentFrame()),
      });
    },
    close: () => browser.close(),
  };
}

// WebDriver's codes for the keys that are no characters.
const WEBDRIVER_KEYS = {
  Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C',
  Backspace: '\uE003', Delete: '\uE017', Insert: '\uE016', Home: '\uE011', End: '\uE010',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', F2: '\uE032',
};

// Runs fn (with arg) or an expression's text through a WebDriver `call`.
async function scriptIn(call, fn, arg) {
  // A function is called with the argument; a string is an expression.
  const run = typeof fn === 'string' ? `(${fn})` : `(${fn})(arguments[0])`;
  const script = 'const done = arguments[arguments.length - 1];' +
    `Promise.resolve().then(() => ${run})` +
    // WebKit's stack names no message: both go back.
    '.then((value) => done({ value }), (e) => done({ thrown: `${e}\\n${e && e.stack}` }));';
  const result = await call('POST', '/execute/async', { script, args: [arg === undefined ? null : arg] });
  if ('thrown' in result) throw new Error(`the page threw ${result.thrown}`);
  return result.value;
}

function freePort() {
  return new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function webkit(conditions) {
  if (conditions.siteData || conditions.names) return null;
  if (!existsSync(WEBKIT_DRIVER) || !MINIBROWSER || !existsSync(XVFB_RUN)) return null;
  const port = await freePort();
  // What the driver, the browser and its web processes say on stderr (a
  // crash's last words among them), for the error of a session that ends.
  const home = mkdtempSync(join(tmpdir(), 'zarvell-webkit-'));
  const said = join(home, 'stderr');
  const fd = openSync(said, 'w');
  const driver = spawn(XVFB_RUN, ['-a', '-s', '-screen 0 2000x1200x24', WEBKIT_DRIVER, `--port=${port}`],
                       { stdio: ['ignore', 'ignore', fd], detached: true });
  closeSync(fd);
  const lastWords = () => {
    const lines = readFileSync(said, 'utf8').split('\n').filter((l) => l !== '');
    return lines.length ? `; the browser said:\n${lines.slice(-15).join('\n')}` : '; the browser said nothing on stderr';
  };
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, { method, headers: { 'content-type': 'application/json' },
                                                body: body === undefined ? undefined : JSON.stringify(body) });
    const { value } = await response.json();
    if (value && value.error) {
      const gone = value.error === 'invalid session id' ? lastWords() : '';
      throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}${gone}`);
    }
    return value;
  };
  const end = Date.now() + 20000;
  for (;;) {
    try {
      await call('GET', '/status');
      break;
    } catch (error) {
      if (Date.now() > end) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const { sessionId } = await call('POST', '/session', { capabilities: { alwaysMatch: {
    unhandledPromptBehavior: 'accept',
    // Commands do not wait for a page's load, which a file that never comes
    // holds up while a test still asks what the page says meanwhile; goto
    // and reload wait for the new page's parsing themselves (newPage).
    pageLoadStrategy: 'none',
    'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
  } } });
  const session = (method, path, body) => call(method, `/session/${sessionId}${path}`, body);
  let unused = await session('GET', '/window');  // the first window, for the first tab
  let current = unused;
  return {
    name: 'webkit',
    has: { cdp: false },
    async newTab() {
      const handle = unused || (await session('POST', '/window/new', { type: 'tab' })).handle;
      unused = null;
      // Each command goes to the tab's own window.
      const inTab = async (method, path, body) => {
        if (current !== handle) {
          await session('POST', '/window', { handle });
          current = handle;
        }
        return session(method, path, body);
      };
      const evaluate = (fn, arg) => scriptIn(inTab, fn, arg);
      // The document in the tab: whether it is one being left, how far it
      // is parsed, where it is; null while the tab is between documents.
      const page = () => inTab('POST', '/execute/sync', {
        script: 'return [document.zarvellLeft === true, document.readyState, location.href];', args: [] }).then(
        ([left, state, href]) => ({ left, state, href }),
        (error) => {
          // A session that ended will not come back.
          if (/invalid session id/.test(error.message)) throw error;
          return null;
        });
      const pause = () => new Promise((resolve) => setTimeout(resolve, 20));
      // Waits up to 30 s until `holds` of the tab's document.
      const pageWhere = async (holds, what) => {
        const end = Date.now() + 30000;
        for (;;) {
          const now = await page();
          if (now && holds(now)) return now;
          if (Date.now() > end) throw new Error(`${what}${lastWords()}`);
          await pause();
        }
      };
      // Navigates with `go` and waits until a new document has been parsed.
      // The one it leaves is marked first, to be told from the next by that
      // alone: WebKit's timeOrigin differs a millisecond from one reading to
      // the next, which made a reload seem done before it began.
      const newPage = async (go) => {
        await pageWhere(() => true, 'the tab has no document to leave');
        await inTab('POST', '/execute/sync', { script: 'document.zarvellLeft = true;', args: [] });
        await go();
        await pageWhere(({ left, state, href }) => !left && state !== 'loading' && href !== 'about:blank',
                        'the page did not come');
      };
      // Commands in the frame the selector finds (`act` gets the call to
      // make them with), back in the tab after.
      const inFrame = async (selector, act) => {
        const element = await inTab('POST', '/element', { using: 'css selector', value: selector });
        await session('POST', '/frame', { id: element });
        try {
          return await act((method, path, body) => session(method, path, body));
        } finally {
          await session('POST', '/frame/parent', {});
        }
      };
      return {
        frame: async (selector) => ({
          evaluate: (fn, arg) => inFrame(selector, (call) => scriptIn(call, fn, arg)),
          click: (inner) => inFrame(selector, async (call) => {
            const element = await call('POST', '/element', { using: 'css selector', value: inner });
            await call('POST', `/element/${Object.values(element)[0]}/click`, {});
          }),
        }),
        goto: (url) => newPage(() => inTab('POST', '/url', { url })),
        // Navigates without waiting for the page's parsing.
        start: (url) => inTab('POST', '/url', { url }),
        reload: () => newPage(() => inTab('POST', '/refresh', {})),
        evaluate,
        async click(selector) {
          const element = await inTab('POST', '/element', { using: 'css selector', value: selector });
          await inTab('POST', `/element/${Object.values(element)[0]}/click`, {});
        },
        async press(key) {
          const { modifiers, key: last } = splitKey(key);
          const code = (k) => WEBDRIVER_KEYS[k] || k;
          const actions = [...modifiers.map((m) => ({ type: 'keyDown', value: code(m) })),
                           { type: 'keyDown', value: code(last) }, { type: 'keyUp', value: code(last) },
                           ...modifiers.reverse().map((m) => ({ type: 'keyUp', value: code(m) }))];
          await inTab('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
          await inTab('DELETE', '/actions');
        },
        resize: (width, height) => inTab('POST', '/window/rect', { width, height }),
        async close() {
          // The last window stays, blank, for the next tab: closing it would
          // end the session. Its page is replaced, not left: a page left in
          // the window's history stays in WebKit's back-forward cache, with
          // its hold on the storage, which stalls every other tab's.
          if ((await session('GET', '/window/handles')).length === 1) {
            await inTab('POST', '/execute/sync', { script: 'location.replace("about:blank")', args: [] });
            // The blank document itself, not the address the window is on
            // its way to: the next tab's goto must not take its arrival for
            // its own page's.
            await pageWhere(({ href, state }) => href === 'about:blank' && state === 'complete', 'the tab was not blanked');
            unused = handle;
            return;
          }
          await inTab('DELETE', '/window');
          current = null;
        },
      };
    },
    async close() {
      await session('DELETE', '').catch(() => {});
      process.kill(-driver.pid);
      rmSync(home, { recursive: true, force: true });
    },
  };
}

const LAUNCHERS = { chromium, firefox, webkit };

export const ENGINE_NAMES = (process.env.ENGINES || Object.keys(LAUNCHERS).join(','))
  .split(',').filter((n) => n in LAUNCHERS);

// Why the engine cannot be had with these conditions, or null when it can.
export function cannotProduce(name, conditions) {
  if (name === 'webkit' && conditions.siteData) {
    return 'WebKitGTK\'s MiniBrowser has no setting that blocks site data that a driver could set';
  }
  if (name === 'webkit' && conditions.names) return 'WebKitGTK resolves names only through the system';
  return null;
}

// The engine, or null when its browser is not here. `conditions` make it a
// browser of its own with a profile of its own:
//   siteData: 'blocked'  the browser's own setting that keeps no data of any site
//   names: [...]         names the browser resolves to 127.0.0.1
export async function launch(name, conditions = {}) {
  const engine = await LAUNCHERS[name](conditions);
  if (!engine && !cannotProduce(name, conditions)) console.log(`# ${name} is not installed here: its tests are skipped`);
  return engine;
}
