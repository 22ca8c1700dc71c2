// Shared by the web tests: a local server for the site, the distribution's browsers driven
// headless, and every process and folder they make ended and removed when the test ends.
import { spawn, spawnSync } from 'node:child_process';
import { createHash, randomBytes, X509Certificate } from 'node:crypto';
import {
  cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, statSync, symlinkSync, writeFileSync,
} from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

import { siteConfiguration, startNginx } from '../../tools/nginx_site.mjs';
import { freePort } from './webdriver.js';
import { levelColours as levelColour, overviewFacts, stripe, todayLineOf, writtenCalendar } from './written_overview.js';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceRoot = path.resolve(here, '../..');

// Every file below `dir`, by its path there ("calendar/dab.ics").
export const filesBelow = (dir, prefix = '') =>
  readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesBelow(path.join(dir, e.name), `${prefix}${e.name}/`) : [`${prefix}${e.name}`]);

export const browserNames = ['chromium', 'firefox'];

const folders = [];
const browsers = [];
const servers = [];

// A browser of the distribution, headless, with a profile of its own (`browser.profile`);
// `prepare(profile)` runs before the browser starts on it.
// `profile`: a profile of an earlier launch, to start the browser again on it, as a person's
// browser starts again with what it kept.
export async function launch(name, { firefoxPrefs = {}, chromiumArgs = [], prepare, profile: kept } = {}) {
  const profile = kept ?? mkdtempSync(path.join(tmpdir(), `pollen-web-${name}-`));
  if (!kept) folders.push(profile);
  await prepare?.(profile);
  let browser;
  if (name === 'chromium') {
    const args = [
      '--headless',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--hide-scrollbars',
      '--force-color-profile=srgb',
      `--user-data-dir=${profile}`,
      ...chromiumArgs,
    ];
    // Chromium's sandbox cannot start for root, and says so; anyone else keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({
      browser: 'chrome',
      executablePath: process.env.POLLEN_CHROMIUM ?? '/usr/bin/chromium',
      headless: true,
      args,
      userDataDir: profile,
      defaultViewport: null,
      protocolTimeout: 60000,
    });
  } else {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.POLLEN_FIREFOX ?? '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      defaultViewport: null,
      protocolTimeout: 60000,
      extraPrefsFirefox: {
        // Nothing of the browser's own asks the network while the test runs.
        'app.update.enabled': false,
        'browser.shell.checkDefaultBrowser': false,
        'network.captive-portal-service.enabled': false,
        'network.connectivity-service.enabled': false,
        // The service worker on a plain local address.
        'dom.serviceWorkers.enabled': true,
        'dom.serviceWorkers.testing.enabled': true,
        ...firefoxPrefs,
      },
    });
  }
  browser.profile = profile;
  browsers.push(browser);
  keepBrowserOutput(name, browser);
  // Which release ran, for a failure's report: the protocols differ from one to the next.
  console.log(`${name}: ${await browser.version()}`);
  return browser;
}

// The site as a host serves it: Debian's nginx with the site's own configuration
// (web/nginx.conf), its root and port put in, on a free port of 127.0.0.1, writing its logs
// to a folder of its own. `server.root` may be changed to serve another build (the root is a
// link, pointed anew at once, as a deploy that swaps folders does); `server.requests` lists
// every path asked for; `close` stops nginx and `listen` starts it again on the same port.
// With `tls` (a certificate and its key, as testCertificate makes them) the site is served over
// HTTPS as well, on `server.tlsPort`, and the configuration's redirect to HTTPS on
// `server.redirectPort`; `server.url` stays the site over plain HTTP.
export async function serveWithNginx(root, { tls } = {}) {
  const dir = mkdtempSync(path.join(tmpdir(), 'pollen-nginx-'));
  folders.push(dir);
  const link = path.join(dir, 'site');
  symlinkSync(path.resolve(root), link);
  // Three different free ports with a certificate, one without.
  const ports = async () => {
    const taken = new Set();
    while (taken.size < (tls ? 3 : 1)) taken.add(await freePort());
    const [port, tlsPort, redirectPort] = taken;
    return tls ? { port, tlsPort, redirectPort } : { port };
  };
  let chosen = await ports();
  const configure = () => {
    const listen = tls ? [chosen.port, `${chosen.tlsPort} ssl http2`] : [chosen.port];
    writeFileSync(path.join(dir, 'nginx.conf'), siteConfiguration({ dir, root: link, listen, tls, redirect: chosen.redirectPort }));
  };
  configure();
  let nginx = null;
  const start = async () => {
    nginx = startNginx(dir, ['ignore', 'ignore', 'pipe']);
    let stderr = '';
    nginx.stderr.on('data', (d) => { stderr += d; });
    const exited = new Promise((resolve) => nginx.once('exit', resolve));
    const end = Date.now() + 15000;
    for (;;) {
      // Up when it answers, as nginx: a program that took the port first would answer too.
      // nginx listens on all its ports before it answers on any.
      if (nginx.exitCode === null && (await answersAsNginx(chosen.port))) return;
      const log = existsSync(`${dir}/error.log`) ? readFileSync(`${dir}/error.log`, 'utf8') : '';
      if (nginx.exitCode !== null || Date.now() > end) throw new Error(`nginx did not start: ${stderr} ${log}`);
      await Promise.race([exited, new Promise((r) => setTimeout(r, 50))]);
    }
  };
  // Another program may take a free port before nginx binds it: then other ports.
  for (let attempt = 1; ; ++attempt) {
    try {
      await start();
      break;
    } catch (error) {
      if (attempt === 3 || !/Address already in use/.test(error.message)) throw error;
      chosen = await ports();
      configure();
    }
  }
  const state = {
    url: `http://127.0.0.1:${chosen.port}/`,
    ...chosen,
    get root() {
      return root;
    },
    set root(folder) {
      root = folder;
      symlinkSync(path.resolve(folder), `${link}.new`);
      renameSync(`${link}.new`, link);
    },
    get requests() {
      return existsSync(`${dir}/access.log`) ? readFileSync(`${dir}/access.log`, 'utf8').split('\n').filter(Boolean) : [];
    },
    close: async () => {
      if (!nginx || nginx.exitCode !== null) return;
      const gone = new Promise((resolve) => nginx.once('exit', resolve));
      nginx.kill('SIGTERM');
      await Promise.race([gone, new Promise((r) => setTimeout(r, 5000))]);
      if (nginx.exitCode === null && nginx.signalCode === null) nginx.kill('SIGKILL');
    },
    listen: start,
  };
  return state;
}

// A certificate authority of the test's own and a certificate it signed for `names`, made with
// openssl in a folder that goes with the test: the files, the certificate's public key's SHA-256
// in Base64 (as Chromium's --ignore-certificate-errors-spki-list takes it) and the authority's
// certificate in PEM.
export function testCertificate(names) {
  const dir = mkdtempSync(path.join(tmpdir(), 'pollen-tls-'));
  folders.push(dir);
  const file = (name) => path.join(dir, name);
  const openssl = (...args) => {
    const result = spawnSync('openssl', args, { encoding: 'utf8', timeout: 30000 });
    check(result.status === 0, `openssl ${args[0]} failed: ${result.error?.message ?? ''}${result.stderr}`);
  };
  const key = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  openssl('req', '-x509', ...key, '-keyout', file('ca.key'), '-out', file('ca.pem'), '-days', '2',
    '-subj', '/CN=Pollen calendar test authority', '-addext', 'basicConstraints=critical,CA:TRUE',
    '-addext', 'keyUsage=critical,keyCertSign,cRLSign');
  openssl('req', '-new', ...key, '-keyout', file('site.key'), '-out', file('site.csr'), '-subj', `/CN=${names[0]}`);
  writeFileSync(file('site.ext'), [
    `subjectAltName=${names.map((n) => `DNS:${n}`).join(',')}`, 'basicConstraints=critical,CA:FALSE',
    'keyUsage=critical,digitalSignature', 'extendedKeyUsage=serverAuth', '',
  ].join('\n'));
  openssl('x509', '-req', '-in', file('site.csr'), '-CA', file('ca.pem'), '-CAkey', file('ca.key'), '-set_serial',
    `0x${randomBytes(8).toString('hex')}`, '-days', '2', '-extfile', file('site.ext'), '-out', file('site.pem'));
  const certificate = readFileSync(file('site.pem'), 'utf8');
  const spki = new X509Certificate(certificate).publicKey.export({ type: 'spki', format: 'der' });
  return {
    certificate: file('site.pem'),
    key: file('site.key'),
    authority: file('ca.pem'),
    authorityPem: readFileSync(file('ca.pem'), 'utf8'),
    spki: createHash('sha256').update(spki).digest('base64'),
  };
}

function answersAsNginx(port) {
  return new Promise((resolve) => {
    const request = http.get({ host: '127.0.0.1', port, path: '/', timeout: 1000 }, (response) => {
      response.resume();
      resolve(/^nginx/.test(response.headers.server ?? ''));
    });
    request.once('timeout', () => request.destroy());
    request.once('error', () => resolve(false));
  });
}

// A proxy of the test's own on a free port of 127.0.0.1, for a browser that resolves no name by
// rules of its own: requests and tunnels to `names`, at any port, go to that port of 127.0.0.1,
// and to any other host are refused. Ends with the test. `log` lists what it was asked, for a
// failure's report.
export async function startNameProxy(names) {
  const ours = (host) => names.includes(host.replace(/:\d+$/, ''));
  const sockets = new Set();
  const log = [];
  const note = (what) => log.push(`${new Date().toISOString().slice(11, 23)} ${what}`);
  const proxy = http.createServer((request, response) => {
    note(`${request.method} ${request.url}`);
    const url = new URL(request.url);
    if (!ours(url.host)) {
      response.writeHead(403).end();
      return;
    }
    const onward = http.request({
      host: '127.0.0.1', port: url.port || 80, method: request.method, path: url.pathname + url.search, headers: request.headers,
    }, (answer) => {
      note(`${answer.statusCode} for ${request.url}`);
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    onward.once('error', (error) => {
      note(`${request.url}: ${error.message}`);
      response.destroy();
    });
    request.pipe(onward);
  });
  proxy.on('connection', (socket) => {
    sockets.add(socket);
    socket.once('close', () => sockets.delete(socket));
  });
  proxy.on('connect', (request, socket, head) => {
    note(`CONNECT ${request.url}`);
    const [host, port] = request.url.split(':');
    if (!ours(host) || !port) {
      socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
      return;
    }
    const onward = net.connect(Number(port), '127.0.0.1', () => {
      socket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      onward.write(head);
      onward.pipe(socket);
      socket.pipe(onward);
    });
    sockets.add(onward);
    onward.once('close', () => {
      note(`tunnel to ${request.url} closed`);
      sockets.delete(onward);
    });
    onward.once('error', (error) => {
      note(`tunnel to ${request.url}: ${error.message}`);
      socket.destroy();
    });
    socket.once('error', () => onward.destroy());
  });
  await new Promise((resolve, reject) => {
    proxy.once('error', reject);
    proxy.listen(0, '127.0.0.1', resolve);
  });
  registerCleanup(async function nameProxy() {
    for (const socket of sockets) socket.destroy();
    await new Promise((resolve) => proxy.close(resolve));
  });
  return { port: proxy.address().port, log };
}

// The last lines each browser wrote and how it ended, for a failure's report: a browser that
// crashed or was killed shows to the test only as a closed connection ("Target closed").
const browserOutputs = [];
function keepBrowserOutput(name, browser) {
  const child = browser.process();
  if (!child?.stderr) return;
  const kept = { name, pid: child.pid, child, browser, lines: [] };
  let partial = '';
  child.stderr.on('data', (data) => {
    const lines = (partial + data).split('\n');
    partial = lines.pop();
    kept.lines.push(...lines);
    kept.lines.splice(0, Math.max(0, kept.lines.length - 40));
  });
  browserOutputs.push(kept);
}
async function reportBrowserOutputs() {
  for (const { name, pid, child, browser, lines } of browserOutputs) {
    // A browser whose connection has closed may still be ending (a crash report being written,
    // a loaded machine): how it ended is what tells a crash from a kill.
    const running = () => child.exitCode === null && child.signalCode === null;
    if (running() && !browser.connected) {
      await Promise.race([new Promise((r) => child.once('exit', r)), new Promise((r) => setTimeout(r, 15000))]);
    }
    const ended = child.exitCode !== null || child.signalCode !== null ? `ended (${child.signalCode ?? `status ${child.exitCode}`})` : 'running';
    console.error(`${name} (process ${pid}), ${ended}; its last output:\n${lines.map((l) => `  ${l}`).join('\n')}`);
  }
}

export async function serveForTest(root, options = {}) {
  const server = await serveWithNginx(root, options);
  servers.push(server);
  return server;
}

async function cleanUp() {
  await runOtherCleanUps();
  for (const browser of browsers.splice(0)) {
    const child = browser.process();
    await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 10000))]);
    // Only a browser that has not ended yet: once it has, its number may be another process's.
    if (child && child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
  }
  for (const server of servers.splice(0)) await server.close().catch(() => {});
  for (const folder of folders.splice(0)) rmSync(folder, { recursive: true, force: true });
}

// Runs `body` as the test: a failure or the time running out ends it with status 1, and every
// browser, server and folder it made goes with it.
export function runTest(name, seconds, body) {
  const timer = setTimeout(async () => {
    console.error(`${name}: no result within ${seconds} s`);
    await reportBrowserOutputs();
    await cleanUp();
    process.exit(1);
  }, seconds * 1000);
  (async () => {
    let status = 0;
    try {
      await body();
      console.log(`${name}: passed`);
    } catch (error) {
      console.error(`${name}: FAILED\n${error?.stack ?? error}`);
      await reportBrowserOutputs();
      status = 1;
    }
    await cleanUp();
    clearTimeout(timer);
    process.exit(status);
  })();
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}
// Equal as JSON, an object's keys in any order: browsers hand back an object's keys in orders
// of their own (WebKit's WebDriver sorts them).
export function equal(actual, expected, message) {
  const sorted = (_, value) => (value && typeof value === 'object' && !Array.isArray(value)
    ? Object.fromEntries(Object.entries(value).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
    : value);
  const a = JSON.stringify(actual, sorted);
  const e = JSON.stringify(expected, sorted);
  if (a !== e) throw new Error(`${message}\n  expected ${e}\n  actual   ${a}`);
}

// Every error and warning a page logs, and every script error it raises.
export function watchConsole(page, into) {
  page.on('console', (message) => {
    const type = message.type();
    if (type === 'error' || type === 'warn' || type === 'warning' || type === 'assert')
      into.push(`${type}: ${message.text()}`);
  });
  page.on('pageerror', (error) => into.push(`page error: ${error?.message ?? error}`));
  return into;
}

// `url` loaded in `page`, a tab just opened or one on the site already: Puppeteer's own wait
// ends on the first load it hears of in the tab, which need not be this one's. Firefox hands a
// new tab over once that tab has loaded its blank page, or once it has waited a few seconds for
// that load to start; on a loaded machine the blank page can then load after it, during the
// navigation to the site, which it cuts short or, when it loads first, ends Puppeteer's wait on
// the blank page while the tab moves to the site's process, where Firefox refuses scripts (the
// tab is between processes). The address Puppeteer keeps for the tab comes from the events of
// each document as it loads, without asking the page: the site's document is there when it
// names the site's path. A navigation the blank page cut short is made again, once.
export async function goTo(page, url, { seconds = 30 } = {}) {
  const wanted = new URL(url);
  const there = () => {
    const at = new URL(page.url());
    return at.origin === wanted.origin && at.pathname === wanted.pathname && at.search === wanted.search;
  };
  for (let attempt = 1; ; ++attempt) {
    await page.goto(url, { waitUntil: 'load' });
    for (const end = Date.now() + seconds * 1000; !there() && Date.now() < end;) await new Promise((r) => setTimeout(r, 100));
    if (there()) return;
    check(attempt < 2, `${url} not loaded within ${seconds} s: the tab is at ${page.url()}`);
  }
}

export async function openPage(browser, url, { width = 1024, height = 768, beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  const messages = watchConsole(page, []);
  if (beforeLoad) await beforeLoad(page);
  await goTo(page, url);
  await page.waitForSelector('html.ready', { timeout: 30000 });
  return { page, messages };
}

// The file that a click on `selector` saves into `folder` as `name`, as bytes, once it is done
// (a browser writes a download under its own name only when it is whole); `folder` is emptied
// first, so that an earlier download is not taken for it.
export async function savedByClick(page, selector, folder, name, label) {
  for (const file of readdirSync(folder)) rmSync(path.join(folder, file), { recursive: true, force: true });
  await page.click(selector);
  const file = path.join(folder, name);
  for (const end = Date.now() + 15000; !existsSync(file) && Date.now() < end;) await new Promise((r) => setTimeout(r, 100));
  check(existsSync(file), `${label}: a click on ${selector} saves ${name}: ${readdirSync(folder)}`);
  await new Promise((r) => setTimeout(r, 300));
  return readFileSync(file);
}

// The page's pixels, as the browser drew them.
export async function screenshot(page) {
  const data = await page.screenshot({ type: 'png', captureBeyondViewport: false });
  return PNG.sync.read(Buffer.from(data));
}
export function pixel(png, x, y) {
  const i = (png.width * Math.round(y) + Math.round(x)) * 4;
  const hex = (n) => n.toString(16).padStart(2, '0').toUpperCase();
  return `#${hex(png.data[i])}${hex(png.data[i + 1])}${hex(png.data[i + 2])}`;
}

// The calendar as it was written down, apart from the program, and what the overview must say of
// it: tests/web/written_overview.js.
export { levelColour, overviewFacts, stripe, todayLineOf, writtenCalendar };
export const expectedCell = (plant, period) =>
  plant && plant.levels[period] > 0 ? levelColour[plant.levels[period]] : stripe(period);

// The site the test is given: its folder, from the first argument.
// The site's files by what they are for ("worker"), or all of them, as the web build lists them
// in its folder (POLLEN_WEB_BUILD, or the one the site stands in, as `make web` makes it): the
// tests name no file of the site but through this list.
export function siteFiles(role = undefined) {
  const build = process.env.POLLEN_WEB_BUILD ?? path.join(siteFolder(), '..');
  const list = path.join(build, 'site-files.txt');
  const named = readFileSync(list, 'utf8').split('\n').filter(Boolean).map((line) => line.split(' '))
    .filter(([what]) => role === undefined || what === role).map(([, name]) => name);
  check(named.length > 0, `${list} names no file for ${role ?? 'the site'}`);
  return named;
}
export const siteFile = (role) => siteFiles(role)[0];

export function siteFolder() {
  const folder = process.argv[2];
  check(folder && statSync(folder).isDirectory(), `usage: node TEST SITE_FOLDER [BROWSER]; got ${folder}`);
  return path.resolve(folder);
}
export function browsersToTry() {
  const wanted = process.argv[3];
  return wanted ? [wanted] : browserNames;
}

// The site's generator of the tests' web build (POLLEN_WEB_BUILD) over a copy of the page's
// sources that `change(folder)` alters, into `site`: its status and what it said.
export function runSiteGenerator(site, change) {
  const build = process.env.POLLEN_WEB_BUILD;
  check(build, 'POLLEN_WEB_BUILD names no web build folder');
  const sources = mkdtempSync(path.join(tmpdir(), 'pollen-web-sources-'));
  try {
    for (const folder of ['web', 'resources']) cpSync(path.join(sourceRoot, folder), path.join(sources, folder), { recursive: true });
    // The scripts as built, beside the sources, for a change to reach the page's own script.
    mkdirSync(path.join(sources, 'core'));
    for (const file of ['core-script', 'core-wasm', 'script'].map(siteFile))
      cpSync(path.join(build, 'core', file), path.join(sources, 'core', file));
    change(sources);
    return spawnSync(path.join(build, 'pollen-site'), [
      '--source', sources, '--core', path.join(sources, 'core'), '--site', site,
      '--record', path.join(sources, 'site-folder'), '--output', path.join(sources, 'site.stamp'), '--created', '0',
    ], { encoding: 'utf8', timeout: 60000 });
  } finally {
    rmSync(sources, { recursive: true, force: true });
  }
}

// Another build of the site, as a later or a half-deployed one, into `site`. Gives the name of
// its offline store.
export function buildOtherSite(site, change) {
  const result = runSiteGenerator(site, change);
  check(result.status === 0, `the site's generator failed: ${result.stderr}`);
  return storeOf(site);
}

// The offline store's build name, as the build wrote it into the site's worker.
export function storeOf(site) {
  const worker = siteFile('worker');
  const found = /^const build = '([0-9a-f]{16})';$/m.exec(readFileSync(path.join(site, worker), 'utf8'));
  check(found, `${site}/${worker} names no build`);
  return found[1];
}

// The page's clock set to a local time before the page's own script runs; it runs on from there.
export function clockAt(year, month, day, hours = 12, minutes = 0, seconds = 0) {
  return (page) =>
    page.evaluateOnNewDocument(
      (when) => {
        const Real = Date;
        let offset = new Real(...when).getTime() - Real.now();
        // A wall clock set while the page stays open: testClockShift(ms) moves this clock.
        Object.defineProperty(globalThis, 'testClockShift', { value: (ms) => { offset += ms; } });
        class Fake extends Real {
          constructor(...args) {
            super(...(args.length === 0 ? [Real.now() + offset] : args));
          }
          static now() {
            return Real.now() + offset;
          }
        }
        globalThis.Date = Fake;
      },
      [year, month - 1, day, hours, minutes, seconds],
    );
}

// Ends what a test made that the browsers above do not cover (another driver, its browser, an
// X server), when the test ends, however it ends: latest first, each in at most `seconds`.
const otherCleanUps = [];
export function registerCleanup(fn) {
  otherCleanUps.push(fn);
}
// A second call (the test's end coming while the time limit's clean-up runs) waits for the
// first to finish rather than finding nothing left to do and letting the test exit meanwhile.
let otherCleanUpsDone = Promise.resolve();
function runOtherCleanUps(seconds = 20) {
  otherCleanUpsDone = otherCleanUpsDone.then(async () => {
    for (const fn of otherCleanUps.splice(0).reverse()) {
      let timer;
      const limit = new Promise((resolve) => {
        timer = setTimeout(() => resolve(console.error(`clean-up ${fn.name || ''} took over ${seconds} s`)), seconds * 1000);
      });
      await Promise.race([Promise.resolve().then(fn).catch((error) => console.error(`clean-up: ${error?.message ?? error}`)), limit]);
      clearTimeout(timer);
    }
  });
  return otherCleanUpsDone;
}

// An X server of the test's own, on a display it chooses itself among the free ones, for a
// browser that has no headless mode. Its process ends with the test.
export async function startXvfb({ screen = '1280x1024x24', seconds = 15 } = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    detached: true,
  });
  let exited = null;
  const gone = new Promise((resolve) => xvfb.once('exit', (code, signal) => resolve((exited = signal ?? `status ${code}`))));
  xvfb.once('error', (error) => (exited = error.message));
  const stop = async () => {
    if (exited) return;
    try {
      process.kill(xvfb.pid, 'SIGTERM');
    } catch {
      return;
    }
    const done = await Promise.race([gone, new Promise((r) => setTimeout(() => r(null), 5000))]);
    if (!done) xvfb.kill('SIGKILL');
    await gone;
  };
  registerCleanup(stop);
  let errors = '';
  xvfb.stderr.on('data', (data) => (errors += data));
  const display = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`Xvfb chose no display within ${seconds} s: ${errors}`)), seconds * 1000);
    xvfb.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(`:${text.trim()}`);
      }
    });
    gone.then(() => {
      clearTimeout(timer);
      reject(new Error(`Xvfb ended (${exited}) before it chose a display: ${errors}`));
    });
  });
  return { display, pid: xvfb.pid, stop };
}

// Links to the page, each with the row its fragment selects (-1: none, silently): the plants'
// names as a browser encodes them and as a person types them, and what is not a name.
export const fragmentCases = [
  ['#%D0%94%D1%8A%D0%B1', 2],
  ['#Дъб', 2],
  [`#${encodeURIComponent('Щир, лобода')}`, 8],
  ['#%FF', -1],
  ['#999', -1],
  ['#', -1],
  [`#${'Д'.repeat(10000)}`, -1],
  [`#${'a'.repeat(10000)}`, -1],
  ['#<script>alert(1)</script>', -1],
  ['#%3Cscript%3Ealert(1)%3C%2Fscript%3E', -1],
  ['#%D0%94%D1%8A', -1],
  ['#дъб', -1],
];

// Keys pressed in turn on the focused list, from the last plant selected, each with the row it
// leaves selected; null where it depends on how many rows the list shows (Page Up and Page
// Down), which must then move the selection up or down.
// In the page: how far Page Up and Page Down move in the list, as a list box does: the options
// it shows whole at once, less one, so that one stays in sight.
export function listPageStep() {
  const list = document.querySelector('[role="listbox"]');
  const option = list.querySelector('[role="option"]').getBoundingClientRect().height;
  return Math.max(1, Math.floor(list.clientHeight / option) - 1);
}
// Where a key of listKeyCases whose row is null should land from `before`, by `step`.
export function pagedRow(key, before, step, count) {
  return Math.min(Math.max(before + (key === 'PageUp' ? -step : step), 0), count - 1);
}
// Keys of the list pressed with a modifier held, each of which leaves the selection as it was.
export const modifiedListKeys = [
  ['Shift', 'ArrowDown'], ['Shift', 'ArrowUp'], ['Shift', 'End'], ['Shift', 'Home'], ['Shift', 'PageDown'],
  ['Control', 'ArrowDown'], ['Control', 'End'],
];
export const listKeyCases = [
  ['Home', 0], ['ArrowDown', 1], ['ArrowDown', 2], ['ArrowDown', 3], ['ArrowUp', 2], ['End', 9], ['ArrowDown', 9],
  ['PageUp', null], ['PageDown', 9], ['Home', 0], ['ArrowUp', 0], ['PageDown', null],
];

// In the page: the calendar link with no plant chosen, then for each plant clicked in the list,
// where the link stands, what it is named and what it gives. The same function runs in every
// engine, through Puppeteer and through WebDriver alike.
export async function calendarLinksInPage() {
  const line = document.querySelector('.words .calendar-file');
  const link = line.querySelector('a');
  const shown = () => {
    const r = link.getBoundingClientRect();
    return !line.hidden && r.width > 0 && r.height > 0 && getComputedStyle(link).visibility === 'visible';
  };
  // Whether the link shows with no plant chosen, where none is.
  const result = { none: document.querySelector('[aria-selected="true"]') ? null : shown(), plants: [] };
  for (const option of document.querySelectorAll('[role="option"]')) {
    option.click();
    const r = link.getBoundingClientRect();
    const response = await fetch(link.href);
    result.plants.push({
      plant: option.textContent,
      shown: shown(),
      text: link.textContent,
      name: link.getAttribute('aria-label'),
      path: new URL(link.href).pathname,
      size: [r.width, r.height],
      status: response.status,
      type: response.headers.get('Content-Type'),
      body: await response.text(),
    });
  }
  return result;
}

// In the page: option N of the list scrolled into view, and the centre of it there, where a
// finger or the mouse goes; run by any driver (Puppeteer's evaluate, WebDriver's execute).
export const optionCentreInPage = (n) => {
  const option = document.querySelectorAll('[role="option"]')[n];
  option.scrollIntoView({ block: 'nearest' });
  const r = option.getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
};

// Holds what calendarLinksInPage saw against the site's own files; each plant's file names it.
export function checkCalendarLinks(seen, site, label) {
  if (seen.none !== null) equal(seen.none, false, `${label}: no calendar link with no plant chosen`);
  const plants = writtenCalendar();
  equal(seen.plants.length, plants.length, `${label}: a calendar link for every plant`);
  const paths = new Set();
  seen.plants.forEach((got, row) => {
    const at = `${label}, ${plants[row].name}`;
    check(got.shown, `${at}: the calendar link is on screen`);
    const written = plants[row].name.includes(',') ? `„${plants[row].name}“` : plants[row].name;
    equal(got.text, `Добавяне на сезона на ${written} в календара`, `${at}: the link's words`);
    check(got.name === `Добавяне на сезона на ${plants[row].name.replace(',', '')} в календара`,
      `${at}: the link is named for its plant: ${got.name}`);
    check(got.size[1] >= 24, `${at}: the link is a finger's height: ${got.size}`);
    check(/^\/calendar\/[a-z-]+\.ics$/.test(got.path), `${at}: the file's name is plain Latin letters: ${got.path}`);
    paths.add(got.path);
    equal([got.status, got.type], [200, 'text/calendar; charset=utf-8'], `${at}: the file is served as a calendar`);
    equal(got.body, readFileSync(path.join(site, got.path), 'utf8'), `${at}: the link gives the site's file`);
    const escapedName = plants[row].name.replace(',', '\\,');
    check(got.body.includes(`\r\nSUMMARY:${escapedName}: сезон на полените\r\n`), `${at}: the file is the plant's own`);
  });
  equal(paths.size, plants.length, `${label}: every plant's link gives a file of its own`);
}

// The set of the plants of these rows, as the core keeps it.
export const setOfRows = (rows) => rows.reduce((set, row) => set | (1 << row), 0);

// In the page: the overview as it stands, what each part shows, says and where it is. The same
// function runs in every engine, through Puppeteer and through WebDriver alike.
export function overviewInPage() {
  const area = document.getElementById('overview');
  const hex = (css) => `#${(css.match(/\d+/g) ?? []).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0')).join('').toUpperCase()}`;
  const place = (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  };
  const part = (e) => ({
    // What the eye reads; a header's words for a voice stand beside it out of sight.
    text: e.textContent,
    voice: e.querySelector('[role="img"]')?.getAttribute('aria-label') ?? null,
    spoken: e.getAttribute('aria-label'),
    written: e.dataset.written ?? null,
    background: hex(getComputedStyle(e).backgroundColor),
    ink: hex(getComputedStyle(e).color),
    place: place(e),
  });
  const shownRows = [...area.querySelectorAll('.chart tbody tr')].filter((tr) => !tr.hidden && tr.getClientRects().length > 0);
  return {
    shown: !area.hidden && getComputedStyle(area).display !== 'none',
    calendarShown: getComputedStyle(document.getElementById('window')).display !== 'none',
    hash: location.hash,
    focus: document.activeElement?.id || document.activeElement?.className || document.activeElement?.localName,
    rows: shownRows.map((tr) => {
      const header = tr.querySelector('th');
      const choice = header.querySelector('input[type="checkbox"]');
      return {
        row: Number(tr.dataset.row),
        name: header.textContent,
        written: header.dataset.written ?? null,
        checked: choice ? choice.checked : null,
        choiceName: choice ? (choice.labels?.[0]?.textContent ?? null) : null,
        cells: [...tr.querySelectorAll('td')].map(part),
      };
    }),
    months: [...area.querySelectorAll('th.month-head')].map(part),
    halves: [...area.querySelectorAll('th.half-head')].map(part),
    todayMarks: [...area.querySelectorAll('tfoot td')].filter((td) => {
      const mark = td.querySelector('.overview-today');
      return mark && getComputedStyle(mark).display !== 'none';
    }).map((td) => Number(td.dataset.period)),
    legend: [...area.querySelectorAll('.overview-legend li')].map((li) => {
      const swatch = li.querySelector('.legend-swatch');
      return { sign: swatch.textContent, caption: li.textContent.slice(swatch.textContent.length), background: hex(getComputedStyle(swatch).backgroundColor), ink: hex(getComputedStyle(swatch).color) };
    }),
    legendHeading: area.querySelector('.overview-legend .legend-heading')?.textContent,
    onlyMine: document.getElementById('only-mine').checked,
    hint: !area.querySelector('.overview-hint').hidden,
  };
}

// Holds what overviewInPage saw against the core's facts: every row, cell, header and legend
// entry, each in its colour with its sign and its words. `pixels`, where given, are the colours
// on screen near each cell's corner, row by row.
export function checkOverview(seen, facts, label, pixels = null) {
  check(seen.shown && !seen.calendarShown, `${label}: the overview is shown, the calendar not`);
  equal(seen.rows.map((r) => r.row), facts.rows.map((r) => r.row), `${label}: the rows shown`);
  facts.rows.forEach((row, n) => {
    const got = seen.rows[n];
    const at = `${label}, ${row.name}`;
    equal(got.name, row.name, `${at}: the row's header`);
    equal(got.written, row.header.written, `${at}: the header's written words`);
    if (row.row >= 0) equal(got.choiceName, row.name, `${at}: the checkbox is labelled by the plant's name`);
    row.cells.forEach((cell, period) => {
      const c = got.cells[period];
      const where = `${at}, half-month ${period}`;
      equal([c.background, c.ink, c.text], [cell.colour, facts.signInk, cell.sign], `${where}: colour, ink and sign`);
      equal([c.spoken, c.written], [cell.spoken, cell.written], `${where}: the words`);
      check(!/\d/.test(c.spoken), `${where}: no digit in the spoken words: ${c.spoken}`);
      if (pixels) equal(pixels[n][period], cell.colour, `${where}: the colour on screen`);
      check(c.place.width >= facts.screen.leastTarget && c.place.height >= facts.screen.leastTarget,
        `${where}: a target of at least ${facts.screen.leastTarget} px: ${JSON.stringify(c.place)}`);
    });
  });
  facts.months.forEach((month, m) => {
    const got = seen.months[m];
    equal([got.text, got.background, got.spoken, got.voice, got.written],
      [month.numeral, month.colour, month.words.name, month.words.name, month.words.written], `${label}: month header ${m}`);
  });
  facts.halves.forEach((half, p) => {
    const got = seen.halves[p];
    equal([got.text, got.background, got.spoken, got.voice, got.written],
      [half.numeral, half.colour, half.words.name, half.words.name, half.words.written], `${label}: half-month header ${p}`);
    check(!/\d/.test(got.spoken) && !/\d/.test(seen.months[Math.floor(p / 2)].spoken), `${label}: no digit in header ${p}'s spoken words`);
  });
  equal(seen.todayMarks, facts.todayPeriod >= 0 ? [facts.todayPeriod] : [], `${label}: today's mark`);
  equal(seen.legendHeading, facts.legendHeading, `${label}: the legend's heading`);
  equal(seen.legend.map((e) => ({ sign: e.sign, caption: e.caption, background: e.background, ink: e.ink })), facts.legend.map((e) => ({ sign: e.sign, caption: e.caption, background: e.colour, ink: facts.signInk })),
    `${label}: the legend's colours, signs and words`);
}

// In the page: for each shown row of the overview, a place just inside each cell's top-left
// corner, clear of its sign, where its colour shows.
export const cellCornersInPage = () => [...document.querySelectorAll('#overview .chart tbody tr')]
  .filter((tr) => !tr.hidden)
  .map((tr) => [...tr.querySelectorAll('td')].map((td) => {
    const r = td.getBoundingClientRect();
    return [r.left + 4, r.top + 4];
  }));

// In the page: whether the half-months `first` to `last` stand in sight beside the plants' names.
export const todayInSightInPage = (first, last) => {
  const chart = document.querySelector('#overview .chart-area');
  const names = document.querySelector('#overview .chart tbody th').getBoundingClientRect();
  const box = chart.getBoundingClientRect();
  return [...document.querySelectorAll('#overview th.half-head')].slice(first, last + 1).every((th) => {
    const r = th.getBoundingClientRect();
    return r.left >= names.right - 1 && r.right <= box.right + 1;
  });
};
// The signs at the chart's edges: which show, whether they stand at their edges over the
// headers, and whether either covers today's mark or a plant's cell.
export const scrollSignsInPage = (scrollTo = null) => {
  const area = document.querySelector('#overview .chart-area');
  if (scrollTo === 'start') area.scrollLeft = 0;
  if (scrollTo === 'end') area.scrollLeft = area.scrollWidth;
  area.dispatchEvent(new Event('scroll'));
  const frame = area.getBoundingClientRect();
  const meets = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  const mark = document.querySelector('#overview tfoot td.is-today .overview-today')?.getBoundingClientRect();
  const heads = document.querySelector('#overview .chart thead').getBoundingClientRect();
  const cells = [...document.querySelectorAll('#overview .chart tbody td')].filter((td) => td.getClientRects().length > 0)
    .map((td) => td.getBoundingClientRect());
  const sign = (side) => {
    const e = document.querySelector(`#overview .more-sign[data-side="${side}"]`);
    if (e.hidden || getComputedStyle(e).display === 'none') return null;
    const r = e.getBoundingClientRect();
    return {
      text: e.textContent,
      atEdge: side === 'after' ? Math.abs(r.right - frame.right) <= 1 : r.left >= frame.left && r.left < frame.left + 200,
      overHeaders: r.top >= heads.top - 0.5 && r.bottom <= heads.bottom + 0.5,
      hides: (mark && meets(r, mark) ? ['today'] : []).concat(cells.some((c) => meets(r, c)) ? ['a cell'] : []),
    };
  };
  return {
    before: sign('before'), after: sign('after'),
    moreBefore: area.scrollLeft > 1, moreAfter: area.scrollLeft + area.clientWidth < area.scrollWidth - 1,
  };
};
// Where the chart scrolls, a sign shows at each edge with more beyond it, and none where it
// fits whole.
export function checkScrollSigns(seen, { before, after }, label) {
  const expected = (shown, text) => (shown ? { text, atEdge: true, overHeaders: true, hides: [] } : null);
  equal([seen.before, seen.after], [expected(before, '‹'), expected(after, '›')], `${label}: the signs at the chart's edges`);
}

// In the page: the centre of the overview's part `selector` (the n-th of them), scrolled into view.
export const overviewPartCentreInPage = (selector, n) => {
  const e = document.querySelectorAll(selector)[n];
  e.scrollIntoView({ block: 'nearest', inline: 'center' });
  const r = e.getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
};
// In the page: the written words shown under the overview, or null when none are.
export const overviewPointedInPage = () => {
  const line = document.querySelector('.overview-words .pointed');
  return line.hidden ? null : line.textContent;
};
