// The web edition's figures, in headless Chromium and Firefox: the time from navigation to the
// strip's first paint beside a bare page of 24 static coloured cells, the time from a key press
// to the repainted strip, the time from asking for the page on paper (A4, background graphics
// off, as a print dialog starts) to its whole PDF, and the bytes of the whole site; in WebKit
// (WebKitGTK through its WebDriver), the first contentful paint of the page beside the bare
// page's. The site is served by nginx as a host serves it.
//   node benchmarks/web_benchmark.mjs SITE_FOLDER [RUNS]
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { browserNames, filesBelow, launch, runTest, serveForTest, serveWithNginx } from '../tests/web/lib.js';
import { startWebKit } from '../tests/web/webkit_lib.js';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 15);

// The bare page: 24 cells in the strip's stripes, nothing else.
const bare = `<!doctype html><html lang="bg"><head><meta charset="utf-8"><title>bare</title><style>
div{position:absolute;top:72px;width:17px;height:17px;box-sizing:border-box;border:1px solid #000}
</style></head><body>${[...Array(24).keys()]
  .map((i) => `<div class="cell" style="left:${20 + 17 * i}px;background:${i % 2 ? '#FFC080' : '#FFE0C0'}"></div>`)
  .join('')}</body></html>`;

// Before the page's own script: notes the first frame in which all 24 cells stand, visible.
// Where the browser reports its first paint (Chromium), that time counts instead: a frame can
// be prepared and not yet shown.
const watchStrip = () => {
  const seen = () => {
    const cells = document.querySelectorAll('.cell');
    if (cells.length === 24 && getComputedStyle(cells[23]).visibility === 'visible' && cells[23].getBoundingClientRect().width > 0) {
      globalThis.stripPainted = performance.now();
      return;
    }
    requestAnimationFrame(seen);
  };
  requestAnimationFrame(seen);
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function firstPaint(browser, url) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    // A fresh context each time: nothing cached, no service worker, as on a first visit.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.evaluateOnNewDocument(watchStrip);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => globalThis.stripPainted !== undefined, { timeout: 30000 });
    times.push(
      await page.evaluate(() => {
        const paint = performance.getEntriesByName('first-paint')[0];
        return paint ? Math.max(paint.startTime, globalThis.stripPainted) : globalThis.stripPainted;
      }),
    );
    await context.close();
  }
  return median(times);
}

async function keyToRepaint(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('html.ready');
  await page.focus('[role="listbox"]');
  await page.keyboard.press('Home');
  // From the key's event to the page's handler done (the work), and to the next frame (the paint).
  await page.evaluate(() => {
    globalThis.keyTimes = [];
    let start = 0;
    document.addEventListener('keydown', (event) => (start = event.timeStamp), true);
    window.addEventListener('keydown', () => {
      const work = performance.now() - start;
      requestAnimationFrame(() => globalThis.keyTimes.push({ work, frame: performance.now() - start }));
    });
  });
  for (let run = 0; run < 40; ++run) {
    await page.keyboard.press(run % 18 < 9 ? 'ArrowDown' : 'ArrowUp');
    await page.waitForFunction((n) => globalThis.keyTimes.length === n, { timeout: 10000 }, run + 1);
  }
  const times = await page.evaluate(() => globalThis.keyTimes);
  await page.close();
  return { work: median(times.map((t) => t.work)), frame: median(times.map((t) => t.frame)), worst: Math.max(...times.map((t) => t.frame)) };
}

// From asking the browser for the page on paper to the PDF in hand: the page's drawing for
// paper at `beforeprint`, the browser's layout of it and the PDF written; of every plant, and of
// three of mine.
async function printToPdf(browser, url) {
  const times = [];
  for (const fragment of ['', '#overview=brezovi,zhitni,pelin']) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(url + fragment, { waitUntil: 'load' });
    await page.waitForSelector('html.ready');
    for (let run = 0; run < runs; ++run) {
      const start = performance.now();
      await page.pdf({ format: 'A4', printBackground: false });
      times.push(performance.now() - start);
    }
    await page.close();
  }
  return { median: median(times), worst: Math.max(...times), count: times.length };
}

runTest('web benchmark', 600, async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-web-bench-'));
  try {
    cpSync(site, path.join(folder, 'site'), { recursive: true });
    writeFileSync(path.join(folder, 'bare.html'), bare);
    const files = filesBelow(site);
    const bytes = files.reduce((sum, file) => sum + statSync(path.join(site, file)).size, 0);
    console.log(`site: ${files.length} files, ${bytes} bytes (${(bytes / 1024).toFixed(1)} KiB; goal at most 150 KB)`);
    const server = await serveForTest(folder);
    for (const name of browserNames) {
      const browser = await launch(name);
      const barePaint = await firstPaint(browser, `${server.url}bare.html`);
      const pagePaint = await firstPaint(browser, `${server.url}site/`);
      const key = await keyToRepaint(browser, `${server.url}site/`);
      const paper = await printToPdf(browser, `${server.url}site/`);
      console.log(
        `${name} ${await browser.version()}: first paint of the strip ${pagePaint.toFixed(1)} ms, bare page ${barePaint.toFixed(1)} ms ` +
          `(${(pagePaint / barePaint).toFixed(2)} x; goal at most 1.25 x), median of ${runs}`,
      );
      console.log(
        `${name}: key to repainted strip: handler ${key.work.toFixed(2)} ms, to the next frame ${key.frame.toFixed(1)} ms ` +
          `(slowest ${key.worst.toFixed(1)} ms; goal one frame, 16.7 ms), median of 40`,
      );
      console.log(
        `${name}: the page on paper, asked for to the whole PDF: ${paper.median.toFixed(1)} ms ` +
          `(slowest ${paper.worst.toFixed(1)} ms), median of ${paper.count}`,
      );
      await browser.close();
    }
    // WebKit's WebDriver runs no script before a page's own, and WebKitGTK reports no paint
    // timing: copies of both pages for WebKit load the same watch as a script of their own
    // first (from the site's origin, as the page's policy allows). Each visit is a first one: a
    // server on a new port is a new origin, with nothing in any cache and no worker.
    writeFileSync(path.join(folder, 'watch.js'), `(${watchStrip})();\n`);
    const watched = (html) => html.replace('<head>', '<head><script src="/watch.js"></script>');
    writeFileSync(path.join(folder, 'bare-watched.html'), watched(bare));
    cpSync(path.join(folder, 'site'), path.join(folder, 'site-watched'), { recursive: true });
    const index = path.join(folder, 'site-watched', 'index.html');
    writeFileSync(index, watched(readFileSync(index, 'utf8')));
    const { session: s } = await startWebKit();
    const contentfulPaint = async (file) => {
      const times = [];
      for (let run = 0; run < runs; ++run) {
        const fresh = await serveWithNginx(folder);
        await s.navigate('about:blank');
        await s.navigate(fresh.url + file);
        await s.waitFor(() => globalThis.stripPainted !== undefined, { what: 'the strip painted' });
        times.push(await s.execute(() => globalThis.stripPainted));
        await fresh.close();
      }
      return median(times);
    };
    const bareWebKit = await contentfulPaint('bare-watched.html');
    const pageWebKit = await contentfulPaint('site-watched/');
    console.log(
      `webkit ${s.capabilities.browserVersion}: first paint of the strip ${pageWebKit.toFixed(1)} ms, bare page ` +
        `${bareWebKit.toFixed(1)} ms (${(pageWebKit / bareWebKit).toFixed(2)} x; goal at most 1.25 x), median of ${runs}`,
    );
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
