// WebKit, Safari's engine, for the web tests and the pictures in docs/web.md: Debian's
// WebKitWebDriver driving a bare browser of the tests' own (webkit_browser.py) on an X server of
// their own, with a profile and a console that end with the run.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { check, equal, here, registerCleanup, runTest, serveForTest, startXvfb } from './lib.js';
import { startDriver } from './webdriver.js';

const browserScript = path.join(here, 'webkit_browser.py');
export const desktop = { width: 1024, height: 768 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What WebKit wrote, read as it comes: the page's console messages, each a line with CONSOLE
// (after the place in the script, or "[native code]", if any) and the lines that follow it,
// apart from what GTK and GLib say of themselves.
export class ConsoleLog {
  constructor(file) {
    this.file = file;
    this.offset = 0;
  }
  take() {
    let text = '';
    try {
      // Whole lines only: the rest of a line being written is read the next time.
      const all = readFileSync(this.file);
      const end = all.lastIndexOf(0x0a) + 1;
      if (end > this.offset) {
        text = all.subarray(this.offset, end).toString('utf8');
        this.offset = end;
      }
    } catch {
      // nothing written yet
    }
    const messages = [];
    const other = [];
    for (const line of text.split('\n')) {
      if (/(^|: )CONSOLE [A-Z]/.test(line)) messages.push(line);
      else if (/^(\(.+:\d+\): |\*\* |Gtk-|Gdk-|GLib-)/.test(line)) other.push(line);
      else if (line.trim() && messages.length) messages[messages.length - 1] += `\n${line}`;
      else if (line.trim()) other.push(line);
    }
    return { messages, other };
  }
}

// The X server, the driver and the browser, with a profile and a console of their own.
// `browserArgs`: more of webkit_browser.py's options.
export async function startWebKit({ browserArgs = [] } = {}) {
  // The driver waits for ever on a browser that ends at once (no GTK bindings, say), so the
  // browser is asked first whether it can start.
  const checked = spawnSync(browserScript, ['--check'], { encoding: 'utf8', timeout: 30000 });
  check(checked.status === 0, `${browserScript} cannot start: ${checked.error?.message ?? ''}${checked.stderr}`);
  const profile = mkdtempSync(path.join(tmpdir(), 'pollen-web-webkit-'));
  registerCleanup(() => rmSync(profile, { recursive: true, force: true }));
  const xvfb = await startXvfb();
  const home = (name) => {
    const folder = path.join(profile, name);
    mkdirSync(folder, { mode: 0o700 });
    return folder;
  };
  // Whatever GTK, Mesa or fontconfig keep of their own goes to the profile too.
  const env = {
    ...process.env,
    DISPLAY: xvfb.display,
    GDK_BACKEND: 'x11',
    XDG_CACHE_HOME: home('xdg-cache'),
    XDG_CONFIG_HOME: home('xdg-config'),
    XDG_DATA_HOME: home('xdg-data'),
    XDG_RUNTIME_DIR: home('xdg-runtime'),
  };
  delete env.WAYLAND_DISPLAY;
  let driverSaid = '';
  let session = null;
  const driver = await startDriver({ env, output: (text) => (driverSaid += text) });
  registerCleanup(async () => {
    await Promise.race([session?.delete().catch(() => {}), sleep(5000)]);
    await driver.stop();
    if (driverSaid.trim()) console.log(`WebKitWebDriver said:\n${driverSaid.trim()}`);
  });
  const consoleFile = path.join(profile, 'console.txt');
  try {
    session = await driver.newSession({
      'webkitgtk:browserOptions': {
        binary: browserScript,
        args: ['--automation', `--profile=${path.join(profile, 'browser')}`, `--console=${consoleFile}`,
          `--size=${desktop.width}x${desktop.height}`, ...browserArgs],
      },
    }, { timeoutMs: 30000 });
  } catch (error) {
    const said = new ConsoleLog(consoleFile).take();
    throw new Error(`${error.message}\nthe browser said:\n${[...said.other, ...said.messages].join('\n')}`);
  }
  await session.setScriptTimeout(30000);
  return { session, console: new ConsoleLog(consoleFile) };
}

// The window at a size, its page loaded anew from `url` (with no page between, a fragment
// alone would not load it again).
export async function open(s, url, { width, height } = desktop) {
  const rect = await s.windowRect();
  if (rect.width !== width || rect.height !== height) await s.setWindowRect({ width, height });
  await s.navigate('about:blank');
  await s.navigate(url);
  await s.waitFor(() => document.documentElement.classList.contains('ready'), { what: 'html.ready' });
  const viewport = await s.execute(() => [innerWidth, innerHeight]);
  equal(viewport, [width, height], `the viewport at ${width} x ${height}`);
}


// A test of named parts in one WebKit session over the site served by nginx: each part runs
// whatever the one before it did, its time and anything WebKit logged are reported, and the test
// fails with every part that failed or logged a console message.
export function runWebKitParts(name, seconds, site, parts) {
  runTest(name, seconds, async () => {
    const server = await serveForTest(site);
    const { session: s, console: log } = await startWebKit();
    console.log(`webkit: WebKitGTK ${s.capabilities.browserVersion}`);
    const failures = [];
    for (const [part, run] of parts) {
      const start = Date.now();
      try {
        await run({ s, url: server.url, server });
      } catch (error) {
        failures.push(`${part}: ${error?.message ?? error}`);
      }
      const { messages, other } = log.take();
      if (other.length) console.log(`webkit, during ${part}:\n  ${other.join('\n  ')}`);
      if (messages.length) failures.push(`${part}: the console\n  ${messages.join('\n  ')}`);
      console.log(`${part}: ${((Date.now() - start) / 1000).toFixed(1)} s`);
    }
    check(failures.length === 0, `${failures.length} failures:\n${failures.join('\n')}`);
  });
}
