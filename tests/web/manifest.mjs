// The page as a phone installs it: Chromium reads its manifest without a complaint, the app is
// named as the desktop's menu names the program, the name a home screen shows under the icon
// is whole, and Android's launchers find a maskable icon that fills its square, so that no
// launcher draws it on a white disc.
//   node manifest.mjs SITE_FOLDER DESKTOP_ENTRY
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { PNG } from 'pngjs';

import { check, equal, launch, openPage, runTest, serveForTest, siteFolder } from './lib.js';

const site = siteFolder();
const desktopEntry = process.argv[3];
// About what a launcher shows under an icon before it cuts the name short.
const homeScreenCharacters = 12;

runTest('web manifest', 120, async () => {
  const server = await serveForTest(site);
  const browser = await launch('chromium');
  const { page, messages } = await openPage(browser, server.url, { width: 360, height: 640 });
  const session = await page.createCDPSession();
  const { errors, data } = await session.send('Page.getAppManifest');
  equal(errors, [], 'what Chromium says of the manifest');
  const manifest = JSON.parse(data);
  check(desktopEntry, 'usage: node manifest.mjs SITE_FOLDER DESKTOP_ENTRY');
  const desktopName = readFileSync(desktopEntry, 'utf8').match(/^Name\[bg\]=(.+)$/m)?.[1];
  check(desktopName, `a Bulgarian name in ${desktopEntry}`);
  equal(manifest.name, desktopName, 'the manifest names the app as the desktop entry names the program');
  check([...manifest.short_name].length <= homeScreenCharacters && manifest.short_name.length > 0,
    `the home screen's name fits: ${manifest.short_name}`);
  const description = await page.$eval('meta[name="description"]', (e) => e.content);
  check(/[а-я]/.test(description) && description.length >= 50, `a Bulgarian description for search engines: ${description}`);
  equal(manifest.description, description, 'the manifest describes the calendar as the page does');

  const maskable = manifest.icons.filter((icon) => (icon.purpose ?? '').split(' ').includes('maskable'));
  equal(maskable.map((icon) => icon.sizes), ['512x512'], 'a maskable icon of 512 pixels');
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, server.url));
    equal([icon.src, response.status, response.headers.get('content-type')?.split(';')[0]], [icon.src, 200, icon.type],
      `the icon ${icon.src} is served as it says`);
  }
  const png = PNG.sync.read(readFileSync(path.join(site, maskable[0].src)));
  equal([png.width, png.height], [512, 512], 'the maskable icon\'s size');
  // A launcher crops it to any shape within the square: every pixel opaque, and the drawing
  // inside the middle circle of 80 %, the corners all background.
  let transparent = 0;
  const outside = new Set();
  for (let y = 0; y < png.height; ++y) {
    for (let x = 0; x < png.width; ++x) {
      const i = (y * png.width + x) * 4;
      if (png.data[i + 3] < 255) ++transparent;
      if (Math.hypot(x + 0.5 - 256, y + 0.5 - 256) > 0.4 * 512)
        outside.add((png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2]);
    }
  }
  equal(transparent, 0, 'transparent pixels in the maskable icon');
  equal(outside.size, 1, 'colours outside the maskable icon\'s safe circle');
  equal(messages, [], 'console');
});
