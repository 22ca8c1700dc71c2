// The web edition's pictures in docs/web.md: oak chosen on 20 April and its cell of that day
// tapped or clicked, at desktop width, on a phone upright and on its side, light and dark, and
// the overview at desktop and phone widths, in headless Chromium (webkit_screenshots.mjs takes
// WebKit's); and the overview on the smallest phone on 20 August, in Chromium and Firefox.
//   node tests/web/screenshots.mjs SITE_FOLDER OUT_FOLDER
import path from 'node:path';
import { writeFileSync } from 'node:fs';

import { clockAt, launch, runTest, serveForTest, siteFolder } from './lib.js';

const site = siteFolder();
const out = path.resolve(process.argv[3] ?? 'docs');

runTest('web screenshots', 120, async () => {
  const server = await serveForTest(site);
  const browser = await launch('chromium');
  // The calendar on oak with its cell of 20 April tapped or clicked; the overview with birch
  // and grasses chosen on that day, oak's cell of it tapped or clicked, at desktop and phone
  // widths.
  const oak = ['%D0%94%D1%8A%D0%B1', '#cell-7'];
  const overview = ['overview=brezovi,zhitni', '#overview .chart tbody tr[data-row="2"] td[data-period="7"]'];
  for (const [name, width, height, scheme, touch, [fragment, selector]] of [
    ['web-desktop', 480, 420, 'light', false, oak],
    ['web-desktop-dark', 480, 420, 'dark', false, oak],
    ['web-phone', 360, 640, 'light', true, oak],
    ['web-phone-dark', 360, 640, 'dark', true, oak],
    ['web-landscape', 844, 390, 'light', true, oak],
    ['web-overview-desktop', 1280, 720, 'light', false, overview],
    ['web-overview-desktop-dark', 1280, 720, 'dark', false, overview],
    ['web-overview-phone', 360, 740, 'light', true, overview],
    ['web-overview-phone-dark', 360, 740, 'dark', true, overview],
  ]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
    await clockAt(2026, 4, 20)(page);
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await page.goto(`${server.url}#${fragment}`);
    await page.waitForSelector('html.ready');
    const cell = await page.$(selector);
    // In sight first: on a phone the overview's chart scrolls sideways.
    await page.evaluate((e) => e.scrollIntoView({ block: 'nearest', inline: 'center' }), cell);
    await cell[touch ? 'tap' : 'click']();
    await page.evaluate(() => document.activeElement?.blur());
    writeFileSync(path.join(out, `${name}.png`), await page.screenshot({ type: 'png', fullPage: true }));
    await page.close();
  }
  // The overview on the smallest phone on 20 August, as it opens, in both browsers.
  for (const engine of ['chromium', 'firefox']) {
    const other = engine === 'chromium' ? browser : await launch(engine);
    const page = await other.newPage();
    await page.setViewport({ width: 320, height: 640, deviceScaleFactor: 1, hasTouch: true, isMobile: engine === 'chromium' });
    await clockAt(2027, 8, 20)(page);
    await page.goto(`${server.url}#overview=ambrozia,brezovi,zhitni`);
    await page.waitForSelector('html.ready');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    writeFileSync(path.join(out, `web-overview-320-${engine}.png`), await page.screenshot({ type: 'png' }));
    await page.close();
  }
});
