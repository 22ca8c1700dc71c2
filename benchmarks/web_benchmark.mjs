// The web edition's figures, in headless Chromium and Firefox: the time from navigation to the
// strip's first paint beside a bare page of 24 static coloured cells, and each view's (the
// calendar's and the overview's) beside the same page without its script, the time from a key press
// to the repainted strip, the time from asking for the page on paper (A4, background graphics
// off, as a print dialog starts) to its whole PDF, and the bytes of the whole site; in WebKit
// (WebKitGTK through its WebDriver), the first contentful paint of the page beside the bare
// page's; in all three, the time from a click to the overview shown, and to a plant chosen in
// it, in the next frame. The site is served by nginx as a host serves it.
//   node benchmarks/web_benchmark.mjs SITE_FOLDER [RUNS, 31 unless given]
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { browserNames, filesBelow, launch, runTest, serveForTest, serveWithNginx } from '../tests/web/lib.js';
import { startWebKit } from '../tests/web/webkit_lib.js';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 31);

// The bare page: 24 cells in the strip's stripes, nothing else.
const bare = `<!doctype html><html lang="bg"><head><meta charset="utf-8"><title>bare</title><style>
div{position:absolute;top:72px;width:17px;height:17px;box-sizing:border-box;border:1px solid #000}
</style></head><body>${[...Array(24).keys()]
  .map((i) => `<div class="cell" style="left:${20 + 17 * i}px;background:${i % 2 ? '#FFC080' : '#FFE0C0'}"></div>`)
  .join('')}</body></html>`;

// Before the page's own script: notes the first frame in which the view's cells all stand,
// visible: the strip's 24, or the overview's ten rows of 24. Where the browser reports its first
// paint (Chromium), that time counts instead if later: a frame can be prepared and not yet shown.
const watchCells = (selector, count) => {
  const seen = () => {
    const cells = document.querySelectorAll(selector);
    const last = cells[count - 1];
    if (cells.length >= count && getComputedStyle(last).visibility === 'visible' && last.getBoundingClientRect().width > 0) {
      globalThis.stripPainted = performance.now();
      return;
    }
    requestAnimationFrame(seen);
  };
  requestAnimationFrame(seen);
};
const views = {
  calendar: { fragment: '', cells: ['.cell', 24] },
  overview: { fragment: '#overview=brezovi,zhitni,pelin', cells: ['#overview .chart tbody td', 240] },
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// Pages measured side by side take turns, run by run, so that a machine that slows down or
// speeds up during the runs weighs on each alike. Gives each page's median.
async function inTurns(pages, measure) {
  const times = pages.map(() => []);
  for (let run = 0; run < runs; ++run) {
    for (const [n, page] of pages.entries()) times[n].push(await measure(page));
  }
  return times.map(median);
}

const firstPaints = (browser, urls, [selector, count] = views.calendar.cells) =>
  inTurns(urls, async (url) => {
    // A fresh context each time: nothing cached, no service worker, as on a first visit.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.evaluateOnNewDocument(watchCells, selector, count);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => globalThis.stripPainted !== undefined, { timeout: 30000 });
    const time = await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-paint')[0];
      return paint ? Math.max(paint.startTime, globalThis.stripPainted) : globalThis.stripPainted;
    });
    await context.close();
    return time;
  });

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
// In the page: the overview opened from the calendar by its link and left by Back, and a plant
// of it chosen and unchosen by its checkbox, each so many times, each at a moment of its own
// within a frame as a person's click comes; for each, the time from the click to the page's
// handlers done (the work), to the next frame's start, and that frame's own length, from its
// start to the next one's: what the frame that shows the new picture took to draw. The same
// function runs in every engine, through Puppeteer and through WebDriver alike.
async function overviewTimesInPage(times) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
  const after = (target, type) => new Promise((resolve) => target.addEventListener(type, () => resolve(performance.now()), { once: true }));
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const measure = async (act, type) => {
    await frame();
    await pause((Math.random() * 16) | 0);
    const start = performance.now();
    const done = after(window, type);
    act();
    const work = (await done) - start;
    const shown = await frame();
    const next = await frame();
    return { work, frame: shown - start, drawn: next - shown };
  };
  const measured = { open: [], choose: [] };
  const link = document.querySelector('.to-overview');
  for (let run = 0; run < times; ++run) {
    measured.open.push(await measure(() => link.click(), 'click'));
    const back = after(window, 'popstate');
    history.back();
    await back;
  }
  link.click();
  await frame();
  const choices = [...document.querySelectorAll('#overview .mine-choice')];
  for (let run = 0; run < times; ++run) measured.choose.push(await measure(() => choices[run % choices.length].click(), 'change'));
  return measured;
}
const summary = (times) => {
  const med = (key) => median(times.map((t) => t[key])).toFixed(1);
  const worst = (key) => Math.max(...times.map((t) => t[key])).toFixed(1);
  return `handler ${med('work')} ms (slowest ${worst('work')}), to the next frame ${med('frame')} ms (slowest ${worst('frame')}), ` +
    `that frame drawn in ${med('drawn')} ms (slowest ${worst('drawn')}; goal one frame, 16.7 ms), median of ${times.length}`;
};
const overviewRuns = 30;

runTest('web benchmark', 1500, async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-web-bench-'));
  try {
    cpSync(site, path.join(folder, 'site'), { recursive: true });
    writeFileSync(path.join(folder, 'bare.html'), bare);
    // The floor the page is held to: the same page without its script (and the core it loads),
    // which shows each view as the page's first frame does.
    cpSync(site, path.join(folder, 'floor'), { recursive: true });
    const floorIndex = path.join(folder, 'floor', 'index.html');
    const withoutScript = (html) => html.replace(/<link rel="modulepreload"[^>]*>\n?/, '').replace(/<script type="module"[^>]*><\/script>\n?/, '');
    writeFileSync(floorIndex, withoutScript(readFileSync(floorIndex, 'utf8')));
    const files = filesBelow(site);
    const bytes = files.reduce((sum, file) => sum + statSync(path.join(site, file)).size, 0);
    console.log(`site: ${files.length} files, ${bytes} bytes (${(bytes / 1024).toFixed(1)} KiB; goal at most 150 KB)`);
    // What a host sends with gzip, file by file, the largest first.
    const zipped = files.map((file) => [file, gzipSync(readFileSync(path.join(site, file)), { level: 9 }).length])
      .sort((a, b) => b[1] - a[1]);
    const zippedBytes = zipped.reduce((sum, [, n]) => sum + n, 0);
    console.log(`site gzipped: ${zippedBytes} bytes (${(zippedBytes / 1024).toFixed(1)} KiB; goal at most 64 KiB): ` +
      zipped.map(([file, n]) => `${file} ${n}`).join(', '));
    const server = await serveForTest(folder);
    for (const name of browserNames) {
      const browser = await launch(name);
      const [barePaint, pagePaint] = await firstPaints(browser, [`${server.url}bare.html`, `${server.url}site/`]);
      const key = await keyToRepaint(browser, `${server.url}site/`);
      const paper = await printToPdf(browser, `${server.url}site/`);
      console.log(
        `${name} ${await browser.version()}: first paint of the strip ${pagePaint.toFixed(1)} ms, bare page ${barePaint.toFixed(1)} ms ` +
          `(${(pagePaint / barePaint).toFixed(2)} x; goal at most 1.25 x), median of ${runs}`,
      );
      for (const [view, { fragment, cells }] of Object.entries(views)) {
        const [shown, floor] = await firstPaints(browser, [`${server.url}site/${fragment}`, `${server.url}floor/${fragment}`], cells);
        console.log(`${name}: first paint of the ${view} ${shown.toFixed(1)} ms, the page without its script ${floor.toFixed(1)} ms ` +
          `(${(shown / floor).toFixed(2)} x; goal at most 1.10 x), median of ${runs}`);
      }
      console.log(
        `${name}: key to repainted strip: handler ${key.work.toFixed(2)} ms, to the next frame ${key.frame.toFixed(1)} ms ` +
          `(slowest ${key.worst.toFixed(1)} ms; goal one frame, 16.7 ms), median of 40`,
      );
      console.log(
        `${name}: the page on paper, asked for to the whole PDF: ${paper.median.toFixed(1)} ms ` +
          `(slowest ${paper.worst.toFixed(1)} ms), median of ${paper.count}`,
      );
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(`${server.url}site/`, { waitUntil: 'load' });
      await page.waitForSelector('html.ready');
      // (A build before the overview, measured beside this one, has none.)
      if (await page.$('.to-overview')) {
        const overview = await page.evaluate(overviewTimesInPage, overviewRuns);
        console.log(`${name}: the overview opened: ${summary(overview.open)}`);
        console.log(`${name}: a plant chosen in the overview: ${summary(overview.choose)}`);
      }
      await browser.close();
    }
    // WebKit's WebDriver runs no script before a page's own, and WebKitGTK reports no paint
    // timing: copies of both pages for WebKit load the same watch as a script of their own
    // first (from the site's origin, as the page's policy allows). Each visit is a first one: a
    // server on a new port is a new origin, with nothing in any cache and no worker.
    const watchName = (view) => `watch-${view}.js`;
    for (const [view, { cells }] of Object.entries(views)) {
      writeFileSync(path.join(folder, watchName(view)), `(${watchCells})(${cells.map((c) => JSON.stringify(c)).join(', ')});\n`);
    }
    const watched = (html, view = 'calendar') => html.replace('<head>', `<head><script src="/${watchName(view)}"></script>`);
    writeFileSync(path.join(folder, 'bare-watched.html'), watched(bare));
    for (const [view, copy] of Object.entries(views).flatMap(([v]) => [[v, 'site'], [v, 'floor']])) {
      const to = path.join(folder, `${copy}-watched-${view}`);
      cpSync(path.join(folder, copy), to, { recursive: true });
      const index = path.join(to, 'index.html');
      writeFileSync(index, watched(readFileSync(index, 'utf8'), view));
    }
    const { session: s } = await startWebKit();
    const contentfulPaints = (...files) =>
      inTurns(files, async (file) => {
        const fresh = await serveWithNginx(folder);
        await s.navigate('about:blank');
        await s.navigate(fresh.url + file);
        await s.waitFor(() => globalThis.stripPainted !== undefined, { what: 'the strip painted' });
        const time = await s.execute(() => globalThis.stripPainted);
        await fresh.close();
        return time;
      });
    {
      const fresh = await serveWithNginx(folder);
      await s.setWindowRect({ width: 1280, height: 800 });
      await s.navigate(`${fresh.url}site/`);
      await s.waitFor(() => document.documentElement.classList.contains('ready'), { what: 'html.ready' });
      if (await s.execute(() => document.querySelector('.to-overview') !== null)) {
        const overview = await s.executeAsync(overviewTimesInPage, overviewRuns);
        console.log(`webkit: the overview opened: ${summary(overview.open)}`);
        console.log(`webkit: a plant chosen in the overview: ${summary(overview.choose)}`);
      }
      await fresh.close();
    }
    const [bareWebKit, pageWebKit] = await contentfulPaints('bare-watched.html', 'site-watched-calendar/');
    console.log(
      `webkit ${s.capabilities.browserVersion}: first paint of the strip ${pageWebKit.toFixed(1)} ms, bare page ` +
        `${bareWebKit.toFixed(1)} ms (${(pageWebKit / bareWebKit).toFixed(2)} x; goal at most 1.25 x), median of ${runs}`,
    );
    for (const [view, { fragment }] of Object.entries(views)) {
      const [shown, floor] = await contentfulPaints(`site-watched-${view}/${fragment}`, `floor-watched-${view}/${fragment}`);
      console.log(`webkit: first paint of the ${view} ${shown.toFixed(1)} ms, the page without its script ${floor.toFixed(1)} ms ` +
        `(${(shown / floor).toFixed(2)} x; goal at most 1.10 x), median of ${runs}`);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
