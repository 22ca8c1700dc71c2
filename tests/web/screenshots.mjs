// The README's pictures of the web edition: oak chosen on 20 April, at desktop and phone
// width, light and dark, in headless Chromium.
//   node tests/web/screenshots.mjs SITE_FOLDER OUT_FOLDER
import path from 'node:path';
import { writeFileSync } from 'node:fs';

import { clockAt, launch, openPage, runTest, serveForTest, siteFolder } from './lib.js';

const site = siteFolder();
const out = path.resolve(process.argv[3] ?? 'docs');

runTest('web screenshots', 120, async () => {
  const server = await serveForTest(site);
  const browser = await launch('chromium');
  for (const [name, width, height, scheme] of [
    ['web-desktop', 480, 360, 'light'],
    ['web-desktop-dark', 480, 360, 'dark'],
    ['web-phone', 360, 640, 'light'],
    ['web-phone-dark', 360, 640, 'dark'],
  ]) {
    const { page } = await openPage(browser, `${server.url}#%D0%94%D1%8A%D0%B1`, {
      width,
      height,
      beforeLoad: async (p) => {
        await clockAt(2026, 4, 20)(p);
        await p.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      },
    });
    await page.evaluate(() => document.activeElement?.blur());
    writeFileSync(path.join(out, `${name}.png`), await page.screenshot({ type: 'png', fullPage: true }));
    await page.close();
  }
});
