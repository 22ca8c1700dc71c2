// A small client of classic WebDriver (commands over HTTP, JSON in and out), enough to drive
// WebKitGTK through Debian's WebKitWebDriver: puppeteer speaks only to Chromium and Firefox.
// Every request has a time limit, since the driver answers some failures by never answering;
// the driver runs in a process group of its own, and ending it ends every process it started.
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import net from 'node:net';

import { PNG } from 'pngjs';

// The keys the tests press, as WebDriver codes them.
export const Keys = {
  Tab: '\uE004',
  PageUp: '\uE00E',
  PageDown: '\uE00F',
  End: '\uE010',
  Home: '\uE011',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Shift: '\uE008',
  Control: '\uE009',
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A port nobody listens on just now. A server may still lose it to another program before it
// binds it; startDriver (and the tests' nginx) then tries another.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Every live process of a group, from /proc.
function groupMembers(pgid) {
  const members = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      // pid (name) state ppid pgrp ...: the name may hold spaces and parentheses.
      const [state, , group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(group) === pgid && state !== 'Z') members.push(Number(name));
    } catch {
      // gone meanwhile
    }
  }
  return members;
}

// Ends a process group: SIGTERM first, so that the browser's window goes as a window does,
// then SIGKILL for whatever is left after `graceMs`. Resolves when none of it is left, or
// rejects after `limitMs`.
export async function endGroup(pgid, { graceMs = 3000, limitMs = 10000 } = {}) {
  const signal = (name) => {
    try {
      process.kill(-pgid, name);
    } catch {
      // nothing left in the group
    }
  };
  signal('SIGTERM');
  const start = Date.now();
  let killed = false;
  for (;;) {
    const left = groupMembers(pgid);
    if (left.length === 0) return;
    const waited = Date.now() - start;
    if (!killed && waited > graceMs) {
      signal('SIGKILL');
      killed = true;
    }
    if (waited > limitMs) throw new Error(`processes ${left.join(' ')} of group ${pgid} outlived SIGKILL`);
    await sleep(50);
  }
}

export class WebDriverError extends Error {
  constructor(command, error, message) {
    super(`WebDriver ${command}: ${error}: ${message}`);
    this.error = error;
  }
}

// WebKitWebDriver on a free port of 127.0.0.1, in a process group of its own. `env` is the
// environment of the driver and so of the browser it starts; `output` receives whatever the
// driver and its browser write.
export async function startDriver({ binary = '/usr/bin/WebKitWebDriver', env = process.env, output, readyMs = 15000 } = {}) {
  for (let attempt = 1; ; ++attempt) {
    const port = await freePort();
    const child = spawn(binary, [`--port=${port}`, '--host=127.0.0.1'], {
      env,
      detached: true,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const driver = new Driver(child, port);
    child.stdout.on('data', (data) => output?.(data.toString()));
    child.stderr.on('data', (data) => output?.(data.toString()));
    const started = await driver.waitUntilReady(readyMs);
    if (started) return driver;
    await driver.stop();
    if (attempt === 3) {
      throw new Error(`${binary} ${driver.exited ?? `did not answer on 127.0.0.1 within ${readyMs} ms`}, three times over`);
    }
  }
}

class Driver {
  constructor(child, port) {
    this.child = child;
    this.port = port;
    this.url = `http://127.0.0.1:${port}`;
    this.exited = null;
    child.once('error', (error) => {
      this.exited = `could not start: ${error.message}`;
    });
    child.once('exit', (code, signal) => {
      this.exited = `ended with ${signal ?? `status ${code}`}`;
    });
  }

  async waitUntilReady(ms) {
    const deadline = Date.now() + ms;
    while (Date.now() < deadline && !this.exited) {
      try {
        const answer = await fetch(`${this.url}/status`, { signal: AbortSignal.timeout(2000) });
        if (answer.ok) return true;
      } catch {
        // not listening yet
      }
      await sleep(50);
    }
    return false;
  }

  // One command; its value, or its error thrown with the driver's own words.
  async command(method, path, body, { timeoutMs = 60000 } = {}) {
    const name = `${method} ${path}`;
    if (this.exited) throw new Error(`WebDriver ${name}: the driver ${this.exited}`);
    let answer;
    try {
      answer = await fetch(this.url + path, {
        method,
        headers: body === undefined ? {} : { 'Content-Type': 'application/json; charset=utf-8' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(timeoutMs),
      });
    } catch (error) {
      const why = error?.name === 'TimeoutError' ? `no answer within ${timeoutMs} ms` : error?.message;
      throw new Error(`WebDriver ${name}: ${why}${this.exited ? `; the driver ${this.exited}` : ''}`);
    }
    const text = await answer.text();
    let json;
    try {
      json = JSON.parse(text);
    } catch {
      throw new Error(`WebDriver ${name}: HTTP ${answer.status}, not JSON: ${text.slice(0, 300)}`);
    }
    const value = json?.value;
    if (!answer.ok || (value && typeof value === 'object' && typeof value.error === 'string')) {
      throw new WebDriverError(name, value?.error ?? `HTTP ${answer.status}`, value?.message ?? text.slice(0, 300));
    }
    return value;
  }

  async newSession(capabilities, { timeoutMs = 60000 } = {}) {
    const value = await this.command('POST', '/session', { capabilities: { alwaysMatch: capabilities } }, { timeoutMs });
    return new Session(this, value.sessionId, value.capabilities);
  }

  // Ends the driver and every process it started, the browser and WebKit's own among them.
  async stop() {
    if (this.child.pid) await endGroup(this.child.pid);
  }
}

// The element reference's key, fixed by WebDriver.
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

export class Session {
  constructor(driver, id, capabilities) {
    this.driver = driver;
    this.id = id;
    this.capabilities = capabilities;
  }

  command(method, path, body, options) {
    return this.driver.command(method, `/session/${this.id}${path}`, body, options);
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }
  refresh() {
    return this.command('POST', '/refresh', {});
  }

  // Runs `fn` in the page with `args`, which must be JSON; its result, or a promise's.
  execute(fn, ...args) {
    return this.command('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }
  // `execute` for a script that only reads the page, asked once more where WebKitWebDriver
  // answers "unknown error": on a busy machine it has answered so now and then ("Could not
  // parse script result"), of a script that gives an array of numbers.
  async read(fn, ...args) {
    try {
      return await this.execute(fn, ...args);
    } catch (error) {
      if (!(error instanceof WebDriverError) || error.error !== 'unknown error') throw error;
      console.log(`WebDriver: a read asked again after "${error.message}"`);
      return this.execute(fn, ...args);
    }
  }
  // The same, for a script that calls back: WebDriver's own asynchronous form, which a
  // promise in the page is mapped to. A rejection comes back as an error.
  async executeAsync(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
    const result = await this.command('POST', '/execute/async', { script, args });
    if (result && typeof result.error === 'string') throw new Error(`script in the page failed: ${result.error}`);
    return result?.value;
  }
  setScriptTimeout(ms) {
    return this.command('POST', '/timeouts', { script: ms });
  }

  // Polls `fn` in the page until it gives a true value, for at most `ms`.
  async waitFor(fn, { ms = 30000, every = 100, what = String(fn) } = {}, ...args) {
    const deadline = Date.now() + ms;
    for (;;) {
      const value = await this.read(fn, ...args);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`not so within ${ms} ms: ${what}`);
      await sleep(every);
    }
  }

  async findElement(css) {
    const value = await this.command('POST', '/element', { using: 'css selector', value: css });
    if (typeof value?.[elementKey] !== 'string') throw new Error(`WebDriver found ${css} but gave no reference: ${JSON.stringify(value)}`);
    return value[elementKey];
  }
  clickElement(element) {
    return this.command('POST', `/element/${element}/click`, {});
  }

  // A sequence of actions of one input source; WebDriver runs them tick by tick.
  actions(sources) {
    return this.command('POST', '/actions', { actions: sources });
  }
  releaseActions() {
    return this.command('DELETE', '/actions');
  }
  // Clicks `count` times at a point of the viewport, in CSS pixels.
  click(x, y, count = 1) {
    const presses = [];
    for (let n = 0; n < count; ++n) presses.push({ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 });
    return this.actions([
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) }, ...presses],
      },
    ]);
  }
  doubleClick(x, y) {
    return this.click(x, y, 2);
  }
  // Presses and releases each key in turn: names of Keys, or characters.
  pressKeys(...keys) {
    const actions = [];
    for (const key of keys) {
      const value = Keys[key] ?? key;
      actions.push({ type: 'keyDown', value }, { type: 'keyUp', value });
    }
    return this.actions([{ type: 'key', id: 'keyboard', actions }]);
  }
  // Presses and releases `key` with `modifier` held.
  pressWith(modifier, key) {
    const [held, value] = [Keys[modifier] ?? modifier, Keys[key] ?? key];
    return this.actions([{
      type: 'key',
      id: 'keyboard',
      actions: [{ type: 'keyDown', value: held }, { type: 'keyDown', value }, { type: 'keyUp', value }, { type: 'keyUp', value: held }],
    }]);
  }

  // The viewport as the browser painted it.
  async screenshot() {
    const data = await this.command('GET', '/screenshot');
    return PNG.sync.read(Buffer.from(data, 'base64'));
  }

  windowRect() {
    return this.command('GET', '/window/rect');
  }
  setWindowRect(rect) {
    return this.command('POST', '/window/rect', rect);
  }

  delete({ timeoutMs = 15000 } = {}) {
    return this.driver.command('DELETE', `/session/${this.id}`, undefined, { timeoutMs });
  }
}
