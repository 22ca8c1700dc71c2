// The allergist's sheet, printed from the diary in Chromium and Firefox (A4, background graphics
// off) and read as paper is by tests/tools/diary_print_check.py: a diary of twenty days taken in
// from its file beside three plants of mine, one day beside every plant, and with no day the
// blank paper diary under every plant's row. The print button of the diary prints.
//   node diary_print.mjs SITE_FOLDER [BROWSER]
// With POLLEN_PRINT_KEEP naming a folder, each PDF is kept there (diary-BROWSER-N.pdf).
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import {
  browsersToTry, check, clockAt, equal, launch, openPage, runTest, serveForTest, siteFolder, sourceRoot,
} from './lib.js';
import { fileOf } from './diary_facts.js';

const site = siteFolder();
const checker = path.join(sourceRoot, 'tests/tools/diary_print_check.py');
const printed = [2027, 7, 1];
const printedOn = 'Отпечатано на 1 юли 2027 г.';

// Ten days of early April with more symptoms, five of late June, five of early January.
function twentyDays() {
  const days = {};
  for (let d = 1; d <= 10; ++d) days[`2027-04-${String(d).padStart(2, '0')}`] = [2, 3, 2, 1, 2, 2, 0, 1];
  for (let d = 20; d <= 24; ++d) days[`2027-06-${d}`] = [1, 1, 0, 1, 1, 1, 1, 2];
  for (let d = 5; d <= 9; ++d) days[`2027-01-0${d}`] = [0, 0, 1, 0, 0, 0, 0, 0];
  return days;
}
const cases = [
  { label: 'twenty days, three plants of mine', set: 'overview=brezovi,zhitni,yasen', chosen: ['Брезови', 'Житни', 'Ясен'], days: twentyDays() },
  { label: 'one day, every plant', set: 'overview', chosen: [], days: { '2027-06-30': [3, 2, 1, 0, 2, 1, 0, 2] } },
  { label: 'no day: the paper diary', set: 'overview', chosen: [], days: {} },
];

async function tryBrowser(name, server, folder) {
  const browser = await launch(name);
  for (const [index, c] of cases.entries()) {
    const label = `${name}, ${c.label}`;
    // A new profile's worth of storage for each: a browser context of its own.
    const { page, messages } = await openPage(browser, `${server.url}#${c.set}`, { width: 1024, beforeLoad: clockAt(...printed) });
    // The set an earlier case kept goes first; a link's set is kept as my plants when the user
    // asks for it.
    await page.evaluate(() => localStorage.clear());
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('html.ready');
    if (c.chosen.length > 0) await page.click('#overview .keep-mine');
    await page.evaluate(() => { location.hash = '#diary'; });
    await page.waitForSelector('#diary:not([hidden])');
    // Whatever an earlier case kept goes first, then this case's days come in from their file.
    await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase('pollen-calendar diary');
      request.onsuccess = resolve;
      request.onerror = () => reject(request.error);
      request.onblocked = resolve;
    }));
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('#diary:not([hidden])');
    const count = Object.keys(c.days).length;
    if (count > 0) {
      const file = path.join(folder, `diary-${index}.csv`);
      writeFileSync(file, fileOf(c.days));
      await (await page.$('.diary-import input')).uploadFile(file);
      await page.waitForFunction((n) => document.querySelectorAll('.diary-days li').length === n, { timeout: 15000 }, count);
    }
    const pdf = path.join(folder, `diary-${name}-${index}.pdf`);
    writeFileSync(pdf, await page.pdf({ format: 'A4', printBackground: false, timeout: 60000 }));
    const expected = path.join(folder, `diary-${index}.json`);
    writeFileSync(expected, JSON.stringify({ printedOn, printed: '2027-07-01', chosen: c.chosen, days: c.days }));
    const result = spawnSync('python3', [checker, pdf, expected], { encoding: 'utf8', timeout: 120000 });
    check(result.status === 0, `${label}: the printed sheet:\n${result.stdout}${result.stderr}`);
    if (process.env.POLLEN_PRINT_KEEP) copyFileSync(pdf, path.join(process.env.POLLEN_PRINT_KEEP, path.basename(pdf)));
    equal(messages, [], `${label}: console`);
    await page.close();
  }

  // The diary's own print button prints.
  const { page, messages } = await openPage(browser, `${server.url}#diary`);
  await page.evaluate(() => {
    globalThis.printCalls = 0;
    window.print = () => { globalThis.printCalls += 1; };
  });
  await page.click('#diary .diary-print');
  equal(await page.evaluate(() => globalThis.printCalls), 1, `${name}: the diary's print button prints`);
  equal(messages, [], `${name}: console`);
  await browser.close();
  console.log(`ok: ${name}: ${cases.length} allergist's sheets printed as they should be`);
}

runTest('web diary print', 300, async () => {
  const server = await serveForTest(site);
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-diary-print-'));
  try {
    for (const name of browsersToTry()) await tryBrowser(name, server, folder);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
