// The page on paper, in Chromium (page.pdf, through CDP) and Firefox (WebDriver BiDi's print
// command), A4 and background graphics off, as a print dialog starts: from any view, the
// overview of my plants (the set the overview keeps) or of every plant, read as paper is by
// tests/tools/print_check.py with poppler-utils: one page, the title and the day it was printed
// (the page's clock), every plant, month, colour and sign (in grey too), the legend, and not
// one word of the screen (no list, text box or button). The print button stands under the
// window, named from the core, and prints; the drawing for paper is never seen on screen.
//   node print.mjs SITE_FOLDER [BROWSER]
// With POLLEN_PRINT_KEEP naming a folder, each PDF is kept there (BROWSER-N.pdf, N the case's
// place in the table), for the pictures of the README.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import {
  browsersToTry, check, clockAt, equal, launch, openPage, runTest, serveForTest, siteFolder, sourceRoot,
} from './lib.js';

const site = siteFolder();
const checker = path.join(sourceRoot, 'tests/tools/print_check.py');
const printedOn = 'Отпечатано на 20 април 2026 г.';

// Each address, the plants its print shows alone (none: every plant), and the page's width. The
// overview keeps its set on the device too, so each case follows from those before it.
const cases = [
  ['', [], 1024],
  ['#%D0%94%D1%8A%D0%B1', [], 1024], // oak chosen in the calendar: its choice is no set of mine
  ['#overview', [], 1024],
  ['#overview=brezovi,zhitni', ['Брезови', 'Житни'], 1024],
  ['#overview=dab,pelin,yasen;only', ['Дъб', 'Пелин', 'Ясен'], 360],
  // not a set the core reads: the calendar, and my plants as the device keeps them
  ['#overview=nothing', ['Дъб', 'Пелин', 'Ясен'], 360],
  ['#%D0%94%D1%8A%D0%B1', ['Дъб', 'Пелин', 'Ясен'], 1024], // from the calendar's view as well
];

// The PDF read as paper; the checker's report on failure.
function checkPaper(pdf, chosen, label) {
  const result = spawnSync('python3', [checker, pdf, printedOn, ...chosen], { encoding: 'utf8', timeout: 60000 });
  check(result.status === 0, `${label}: the printed page:\n${result.stdout}${result.stderr}`);
}

async function tryBrowser(name, server, folder) {
  const browser = await launch(name);
  for (const [index, [fragment, chosen, width]] of cases.entries()) {
    const label = `${name}, ${fragment || 'no address'} at ${width} px`;
    const { page, messages } = await openPage(browser, server.url + fragment, { width, beforeLoad: clockAt(2026, 4, 20) });
    const pdf = path.join(folder, `${name}-${index}.pdf`);
    writeFileSync(pdf, await page.pdf({ format: 'A4', printBackground: false, timeout: 60000 }));
    checkPaper(pdf, chosen, label);
    if (process.env.POLLEN_PRINT_KEEP) copyFileSync(pdf, path.join(process.env.POLLEN_PRINT_KEEP, path.basename(pdf)));
    // The drawing for paper takes no room on the screen.
    const shown = await page.$eval('.print-page', (e) => {
      const r = e.getBoundingClientRect();
      return [r.width, r.height, e.querySelectorAll('rect').length > 0];
    });
    equal(shown, [0, 0, true], `${label}: the drawing for paper, made, is not on screen`);
    equal(messages, [], `${label}: console`);
    await page.close();
  }

  // The print button: under the window, named from the core, a finger's height; it prints.
  const { page, messages } = await openPage(browser, server.url);
  const button = await page.$eval('.words .print', (b) => {
    const r = b.getBoundingClientRect();
    const main = document.getElementById('window').getBoundingClientRect();
    return {
      text: b.textContent, visible: r.width > 0 && r.height >= 24 && !b.disabled, below: r.top >= main.bottom,
      name: b.closest('[aria-hidden="true"]') === null,
    };
  });
  equal(button, { text: 'Печат', visible: true, below: true, name: true }, `${name}: the print button`);
  await page.evaluate(() => {
    globalThis.printCalls = 0;
    window.print = () => { globalThis.printCalls += 1; };
  });
  await page.click('.words .print');
  equal(await page.evaluate(() => globalThis.printCalls), 1, `${name}: the print button prints`);
  equal(messages, [], `${name}: console`);
  await browser.close();
  console.log(`ok: ${name}: ${cases.length} addresses printed as they should be; the print button prints`);
}

runTest('web print', 300, async () => {
  const server = await serveForTest(site);
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-web-print-'));
  try {
    for (const name of browsersToTry()) await tryBrowser(name, server, folder);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
