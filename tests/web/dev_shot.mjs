import path from 'node:path';
import { writeFileSync } from 'node:fs';
import { clockAt, launch, runTest, serveForTest, siteFolder, watchConsole } from './lib.js';
const site = siteFolder();
runTest('dev', 120, async () => {
  const server = await serveForTest(site);
  const browser = await launch(process.argv[4] ?? 'chromium');
  for (const [name, width, height, scheme, touch, hash] of JSON.parse(process.argv[3])) {
    const page = await browser.newPage();
    const msgs = watchConsole(page, []);
    await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
    await clockAt(2026, 4, 20)(page);
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await page.goto(`${server.url}${hash}`);
    await page.waitForSelector('html.ready');
    writeFileSync(`/tmp/ovdev/${name}.png`, await page.screenshot({ type: 'png', fullPage: true }));
    console.log(name, msgs, await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]));
    await page.close();
  }
});
