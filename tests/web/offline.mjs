// The page after its first visit: it opens and works with the server gone, a new build
// replaces the old store on the next visit and the old one is removed while another app's
// store on the same host stays, and the page asks nothing of any other origin and keeps
// nothing but its own files.
import { cpSync, appendFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import {
  browsersToTry, buildOtherSite, calendarLinksInPage, check, checkCalendarLinks, filesBelow, equal, expectedCell, goTo, launch, openPage, pixel, runTest, screenshot, serveForTest, siteFolder,
  siteFile, storeOf, writtenCalendar,
} from './lib.js';

const site = siteFolder();
const pageScript = siteFile('script');
const coreWasm = siteFile('core-wasm');
const plants = writtenCalendar();

// A copy of the site, and later builds of it by the site's own generator: one with a file
// changed, and one deployed only in part.
function builds() {
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-web-builds-'));
  const first = path.join(folder, 'first');
  const second = path.join(folder, 'second');
  const partial = path.join(folder, 'partial');
  cpSync(site, first, { recursive: true });
  const later = (text) => (sources) => appendFileSync(path.join(sources, 'core', pageScript), text);
  const secondStore = buildOtherSite(second, later('/* a later build */\n'));
  // A deploy cut short: a third build's page and worker are up, one of its files is not yet.
  buildOtherSite(partial, later('/* a build half deployed */\n'));
  rmSync(path.join(partial, coreWasm));
  return { folder, first, second, partial, firstStore: storeOf(first), secondStore };
}

// Every file below `dir` but the worker, by its path there.
const keptFiles = (dir) => ['./', ...filesBelow(dir).filter((name) => name !== siteFile('worker'))].sort();

async function stored(page) {
  return page.evaluate(async () => {
    const names = await caches.keys();
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      files[name] = (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1) || './').sort();
    }
    return { names, files };
  });
}

// Another app on the same host, with an offline store of its own.
const otherApp = 'another-app-on-this-origin';

// The calendar's store, named after its scope and its build, is its only one, beside the
// other app's.
async function waitForStore(page, store, others = []) {
  const name = `pollen-calendar ${new URL('./', page.url()).href} ${store}`;
  const wanted = [name, ...others].sort();
  try {
    await page.waitForFunction(
      async (expected) => {
        const names = (await caches.keys()).sort();
        return JSON.stringify(names) === JSON.stringify(expected) && navigator.serviceWorker.controller !== null;
      },
      { timeout: 30000, polling: 200 },
      wanted,
    );
  } catch {
    const names = await page.evaluate(() => caches.keys());
    equal(names.sort(), wanted, 'the stores on the host, after 30 s');
    throw new Error('after 30 s no service worker controls the page');
  }
  return name;
}

// Chooses oak by a click and reads its cells from the screen.
async function paintsOak(page, label) {
  const centre = await page.evaluate(() => {
    const r = document.querySelectorAll('[role="option"]')[2].getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  await page.mouse.click(...centre);
  const shot = await screenshot(page);
  const colours = await page.$$eval('.cell', (cells) =>
    cells.map((c) => {
      const r = c.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }),
  );
  equal(colours.map(([x, y]) => pixel(shot, x, y)), [...Array(24).keys()].map((i) => expectedCell(plants[2], i)), `${label}: oak painted`);
}

async function tryBrowser(name, server, b) {
  server.root = b.first;
  const browser = await launch(name);
  const requests = [];
  const { page, messages } = await openPage(browser, server.url, {
    beforeLoad: (p) => p.on('request', (request) => requests.push(request.url())),
  });
  const firstStore = await waitForStore(page, b.firstStore);
  equal((await stored(page)).files[firstStore], keptFiles(b.first), `${name}: every file kept on the first visit`);

  // Nothing asked of another origin; nothing kept but the store.
  check(requests.length > 0 && requests.every((url) => url.startsWith(server.url)), `${name}: requests only to the site: ${requests.join(' ')}`);
  const kept = await page.evaluate(async () => ({
    cookie: document.cookie,
    local: localStorage.length,
    session: sessionStorage.length,
    databases: indexedDB.databases ? (await indexedDB.databases()).length : 0,
  }));
  equal(kept, { cookie: '', local: 0, session: 0, databases: 0 }, `${name}: nothing kept beyond the store`);

  // The server gone: the page opens again and works.
  await server.close();
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('html.ready', { timeout: 30000 });
  await paintsOak(page, `${name}, offline`);
  // Each plant's calendar file too, in a page of its own, whose choices leave this one as it is.
  const { page: linkPage, messages: linkMessages } = await openPage(browser, server.url);
  checkCalendarLinks(await linkPage.evaluate(calendarLinksInPage), b.first, `${name}, offline`);
  equal(linkMessages, [], `${name}, offline, the calendar links: console`);
  await linkPage.close();
  // An address with a query, as a home screen's or a campaign's link has, opens from the store too.
  await goTo(page, `${server.url}?source=home-screen`);
  await page.waitForSelector('html.ready', { timeout: 30000 });
  await paintsOak(page, `${name}, offline, an address with a query`);
  const offlineRequests = server.requests.length;

  // A later build on the server: the next visit brings its store and removes the old one, and
  // only that: another app's store on the host stays.
  await page.evaluate((other) => caches.open(other).then((c) => c.put('other.txt', new Response('theirs'))), otherApp);
  server.root = b.second;
  await server.listen();
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('html.ready', { timeout: 30000 });
  const secondStore = await waitForStore(page, b.secondStore, [otherApp]);
  equal((await stored(page)).files[secondStore], keptFiles(b.second), `${name}: every file of the later build kept`);
  equal((await stored(page)).files[otherApp], ['other.txt'], `${name}: the other app's store as it was`);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('html.ready', { timeout: 30000 });
  const script = await page.evaluate((name) => fetch(name).then((r) => r.text()), pageScript);
  check(script.includes('/* a later build */'), `${name}: the later build's files are served`);
  await paintsOak(page, `${name}, later build`);
  check(server.requests.length > offlineRequests, `${name}: the later build was fetched`);

  // A half-finished deploy leaves the build before it working: its new worker cannot keep
  // every file, so it never takes over, and the last whole build's store stays.
  server.root = b.partial;
  const beforePartial = server.requests.length;
  for (let i = 0; i < 2; ++i) {
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('html.ready', { timeout: 30000 });
  }
  // The reloads' updates of the worker run in the background, one after another, and take as long
  // as the machine lets them: one asked for now runs after them all, so once its worker (new to
  // the registration, as the half-deployed worker is after a failed install) is no longer
  // installing, every attempt to install has ended, its store removed with it.
  const installs = await page.evaluate(async (seconds) => {
    const registration = await navigator.serviceWorker.getRegistration();
    const ended = (async () => {
      await registration.update().catch(() => {});
      const worker = registration.installing;
      if (worker?.state === 'installing') {
        await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state !== 'installing' && resolve()));
      }
      return worker?.state ?? 'none';
    })();
    return Promise.race([ended, new Promise((resolve) => setTimeout(() => resolve('still installing'), seconds * 1000))]);
    // Within the 60 s Puppeteer gives a call into the page.
  }, 45);
  check(['redundant', 'none'].includes(installs), `${name}: the half-deployed build's worker, once its install ended: ${installs}`);
  // nginx notes a request once it has answered it, which may come just after the worker saw
  // the answer.
  const askedForCore = () => server.requests.slice(beforePartial).some((r) => r.startsWith(`/${coreWasm}`));
  for (const end = Date.now() + 30000; !askedForCore() && Date.now() < end;) await new Promise((r) => setTimeout(r, 100));
  check(askedForCore(), `${name}: the half-deployed build's worker tried to keep its files`);
  equal(Object.keys((await stored(page)).files).sort(), [otherApp, secondStore].sort(),
    `${name}: after a half-finished deploy, the stores`);
  const served = await page.evaluate((name) => fetch(name).then((r) => r.text()), pageScript);
  check(served.includes('/* a later build */') && !served.includes('half deployed'),
    `${name}: after a half-finished deploy, the last whole build's files are served`);
  await paintsOak(page, `${name}, after a half-finished deploy`);
  equal(messages, [], `${name}: console`);
  await browser.close();
}

runTest('web offline', 300, async () => {
  const b = builds();
  try {
    const server = await serveForTest(b.first);
    for (const name of browsersToTry()) {
      await tryBrowser(name, server, b);
    }
  } finally {
    rmSync(b.folder, { recursive: true, force: true });
  }
});
