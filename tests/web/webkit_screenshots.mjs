// The web edition's pictures in docs/web.md, in WebKit, Safari's engine: oak chosen and its
// cell of mid-April clicked, at desktop width and on a phone upright and on its side; the
// overview at desktop and phone widths; and in docs/overview.md, the overview on the smallest
// phone on 20 August, as it opens.
//   node tests/web/webkit_screenshots.mjs SITE_FOLDER OUT_FOLDER
import { writeFileSync } from 'node:fs';
import path from 'node:path';

import { PNG } from 'pngjs';

import { runTest, serveForTest, siteFolder } from './lib.js';
import { open, startWebKit } from './webkit_lib.js';

const site = siteFolder();
const out = path.resolve(process.argv[3] ?? 'docs');

runTest('web screenshots in WebKit', 180, async () => {
  const server = await serveForTest(site);
  const { session } = await startWebKit();
  for (const [name, width, height] of [
    ['web-webkit-desktop', 480, 420],
    ['web-webkit-phone', 360, 640],
    ['web-webkit-landscape', 844, 390],
  ]) {
    await open(session, `${server.url}#%D0%94%D1%8A%D0%B1`, { width, height });
    const [x, y] = await session.execute(() => {
      const r = document.getElementById('cell-7').getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
    });
    await session.click(x, y);
    // The words under the strip in sight, as a person scrolls to read them, after two frames.
    await session.executeAsync(() => {
      document.querySelector('.words').scrollIntoView({ block: 'nearest' });
      return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    });
    writeFileSync(path.join(out, `${name}.png`), PNG.sync.write(await session.screenshot()));
  }
  // The overview with birch and grasses chosen, oak's cell of late April clicked.
  for (const [name, width, height] of [['web-webkit-overview-desktop', 1280, 720], ['web-webkit-overview-phone', 360, 740]]) {
    await open(session, `${server.url}#overview=brezovi,zhitni`, { width, height });
    const [x, y] = await session.execute(() => {
      const cell = document.querySelector('#overview .chart tbody tr[data-row="2"] td[data-period="7"]');
      cell.scrollIntoView({ block: 'nearest', inline: 'center' });
      const r = cell.getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
    });
    await session.click(x, y);
    await session.executeAsync(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    writeFileSync(path.join(out, `${name}.png`), PNG.sync.write(await session.screenshot()));
  }
  const { session: august } = await startWebKit({ browserArgs: ['--clock', '2027-08-20T12:00'] });
  await open(august, `${server.url}#overview=ambrozia,brezovi,zhitni`, { width: 320, height: 640 });
  await august.executeAsync(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  writeFileSync(path.join(out, 'web-webkit-overview-320.png'), PNG.sync.write(await august.screenshot()));
});
