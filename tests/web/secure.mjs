// Offline use needs a secure page. The site as web/nginx.conf serves it, under host names that
// are not this machine's own (each resolved to 127.0.0.1 by the browser alone): over HTTPS, with
// a certificate the test makes and the browser trusts for this run only, the offline worker
// registers, keeps the site and serves it with the server gone; over plain HTTP the page works
// all the same, with no worker, and says that it works online only.
//   node secure.mjs SITE_FOLDER [chromium|firefox|webkit]
import { spawnSync } from 'node:child_process';

import {
  check, equal, expectedCell, launch, openPage, runTest, serveForTest, siteFolder, testCertificate, writtenCalendar,
} from './lib.js';

const site = siteFolder();
const plants = writtenCalendar();
const engines = process.argv[3] ? [process.argv[3]] : ['chromium', 'firefox', 'webkit'];
// The site over HTTPS, and over plain HTTP: names no browser counts as this machine's own.
const secureName = 'pollen.test';
const plainName = 'plain.pollen.test';
const note = 'Страницата не е отворена през HTTPS, затова няма да работи без връзка с интернет.';

// In the page, by any driver: whether it is secure, can have a worker, and what it says.
const pageState = () => {
  const line = document.querySelector('.words .online-only');
  const r = line.getBoundingClientRect();
  return {
    secure: isSecureContext,
    workers: 'serviceWorker' in navigator,
    note: r.width > 0 && r.height > 0 && getComputedStyle(line).visibility === 'visible' ? line.textContent : null,
  };
};

// In the page: oak chosen by a click, and its cells' colours as the page set them.
const chooseOak = () => {
  document.querySelectorAll('[role="option"]')[2].click();
  const hex = (c) => `#${c.match(/\d+/g).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0')).join('').toUpperCase()}`;
  return [...document.querySelectorAll('.cell')].map((cell) => hex(getComputedStyle(cell).backgroundColor));
};
const oak = [...Array(24).keys()].map((i) => expectedCell(plants[2], i));

// In the page, waited for at most 20 s (within a driver's limit of 30 s for a script): the
// worker registered and active. Gives whether it is so.
const workerActive = () => Promise.race([
  navigator.serviceWorker.ready.then((registration) => registration.active !== null),
  new Promise((resolve) => setTimeout(() => resolve(false), 20000)),
]);
// In the page, waited for likewise: the worker in control of the page, its store holding the page.
const workerInControl = async () => {
  for (const end = Date.now() + 20000; Date.now() < end; await new Promise((r) => setTimeout(r, 200))) {
    if (navigator.serviceWorker.controller) {
      for (const name of await caches.keys()) {
        if (await (await caches.open(name)).match('./')) return true;
      }
    }
  }
  return false;
};

// The checks of one engine, by `visit(url)` (the page loaded and ready) and `run(fn)` (fn in
// the page, its result).
async function checkEngine(label, server, { visit, run, messages }) {
  const secureUrl = `https://${secureName}:${server.tlsPort}/`;
  const plainUrl = `http://${plainName}:${server.port}/`;

  await visit(plainUrl);
  equal(await run(pageState), { secure: false, workers: false, note }, `${label}, plain HTTP: no worker, and the page says so`);
  equal(await run(chooseOak), oak, `${label}, plain HTTP: oak painted`);

  await visit(secureUrl);
  equal(await run(pageState), { secure: true, workers: true, note: null }, `${label}, HTTPS: a secure page, silent`);
  check(await run(workerActive), `${label}, HTTPS: the worker registers and is active within 20 s`);
  equal(await run(chooseOak), oak, `${label}, HTTPS: oak painted`);
  // The next visit: the worker answers it, and keeps the site.
  await visit(secureUrl);
  check(await run(workerInControl), `${label}, HTTPS, again: the worker controls the page and keeps the site within 20 s`);

  // The server gone: over HTTPS the page opens again and works.
  await server.close();
  await visit(secureUrl);
  equal(await run(chooseOak), oak, `${label}, HTTPS, the server gone: oak painted`);
  await server.listen();
  equal(messages(), [], `${label}: console`);
  console.log(`ok: ${label}: over HTTPS the worker keeps the site; over plain HTTP the page works online, and says so`);
}

// Chromium: the names resolved by its own rules, the test's certificate trusted by its key.
async function chromium(server, tls) {
  const browser = await launch('chromium', {
    chromiumArgs: [
      `--host-resolver-rules=MAP ${secureName} 127.0.0.1, MAP ${plainName} 127.0.0.1`,
      `--ignore-certificate-errors-spki-list=${tls.spki}`,
    ],
  });
  return puppeteerEngine('chromium', browser, server);
}

// Firefox: the names as local ones, and the test's authority in the profile's own store of
// certificates, trusted for sites. No worker on plain HTTP for the tests' sake, as the other
// web tests allow on 127.0.0.1.
async function firefox(server, tls) {
  const browser = await launch('firefox', {
    firefoxPrefs: {
      'network.dns.localDomains': `${secureName},${plainName}`,
      'dom.serviceWorkers.testing.enabled': false,
    },
    prepare: (profile) => {
      for (const args of [
        ['-N', '-d', `sql:${profile}`, '--empty-password'],
        ['-A', '-d', `sql:${profile}`, '-n', 'Pollen calendar test authority', '-t', 'C,,', '-i', tls.authority],
      ]) {
        const result = spawnSync('certutil', args, { encoding: 'utf8', timeout: 30000 });
        check(result.status === 0, `certutil ${args[0]} failed: ${result.error?.message ?? ''}${result.stderr}`);
      }
    },
  });
  return puppeteerEngine('firefox', browser, server);
}

async function puppeteerEngine(label, browser, server) {
  let page = null;
  let messages = [];
  const all = [];
  return checkEngine(label, server, {
    visit: async (url) => {
      if (page) {
        all.push(...messages);
        await page.close();
      }
      ({ page, messages } = await openPage(browser, url));
    },
    run: (fn) => page.evaluate(fn),
    messages: () => [...all, ...messages],
  });
}

// WebKit: through the tests' own browser, the names sent to 127.0.0.1 by a proxy of the test's
// own, and the test's certificate trusted for its name alone.
async function webkit(server, tls) {
  const { startWebKit, open } = await import('./webkit_lib.js');
  const { startNameProxy } = await import('./lib.js');
  const proxy = await startNameProxy([secureName, plainName]);
  const { session, console: log } = await startWebKit({
    browserArgs: [`--proxy=http://127.0.0.1:${proxy.port}/`, `--trust-certificate=${tls.certificate}:${secureName}`],
  });
  const said = [];
  return checkEngine('webkit', server, {
    visit: async (url) => {
      try {
        await open(session, url);
      } catch (error) {
        const { messages, other } = log.take();
        throw new Error(`${error.message} at ${url}\nthe proxy was asked:\n${proxy.log.join('\n')}\n` +
          `the browser said:\n${[...said, ...other, ...messages].join('\n')}`);
      }
    },
    run: (fn) => session.executeAsync(fn),
    messages: () => {
      said.push(...log.take().messages);
      return said;
    },
  });
}

runTest('web secure', 100, async () => {
  const tls = testCertificate([secureName]);
  const server = await serveForTest(site, { tls });
  for (const engine of engines) await { chromium, firefox, webkit }[engine](server, tls);
});
