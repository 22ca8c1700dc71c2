// The page on paper, in Chromium (page.pdf, through CDP) and Firefox (WebDriver BiDi's print
// command), A4 and background graphics off, as a print dialog starts: from each view, what it
// shows (the overview's rows, or the calendar's plant, or every plant for none), read as paper is by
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

// Each address, what its print must show (the checker's options: all ten rows beside my plants'
// row, or one plant's sheet; and the plants chosen), and the page's width. The screen's
// rows are printed, and nothing else.
const cases = [
  ['', [], [], 1024], // the calendar with no plant chosen: every plant
  ['#%D0%94%D1%8A%D0%B1', ['--plant', 'Дъб'], [], 1024], // oak on the calendar's screen: its own sheet
  ['#overview', [], [], 1024],
  ['#overview=brezovi,zhitni', ['--every-plant'], ['Брезови', 'Житни'], 1024], // all ten and my plants' row
  ['#overview=dab,pelin,yasen;only', [], ['Дъб', 'Пелин', 'Ясен'], 360], // my plants alone
  ['#overview=nothing', [], [], 360], // not a set the core reads: the calendar, no plant chosen
  [`#${encodeURIComponent('Щир, лобода')}`, ['--plant', 'Щир, лобода'], [], 360],
];
// The PDF read as paper; the checker's report on failure.
function checkPaper(pdf, options, chosen, label) {
  const result = spawnSync('python3', [checker, ...options, pdf, printedOn, ...chosen], { encoding: 'utf8', timeout: 60000 });
  check(result.status === 0, `${label}: the printed page:\n${result.stdout}${result.stderr}`);
}

async function tryBrowser(name, server, folder) {
  const browser = await launch(name);
  for (const [index, [fragment, options, chosen, width]] of cases.entries()) {
    const label = `${name}, ${fragment || 'no address'} at ${width} px`;
    const { page, messages } = await openPage(browser, server.url + fragment, { width, beforeLoad: clockAt(2026, 4, 20) });
    const pdf = path.join(folder, `${name}-${index}.pdf`);
    writeFileSync(pdf, await page.pdf({ format: 'A4', printBackground: false, timeout: 60000 }));
    checkPaper(pdf, options, chosen, label);
    // Chromium names the file by the tab's title, which names what it holds, as the desktop
    // names its print job; Firefox gives its PDF no title.
    if (name === 'chromium') {
      const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8', timeout: 30000 }).stdout;
      const shows = options[0] === '--plant' ? options[1] : chosen.length > 0 && options.length === 0 ? 'Моите растения' : 'Всички растения';
      equal(info.match(/^Title:\s*(.*)$/m)?.[1].replaceAll('\u00A0', ' '), `Календар за полени – ${shows}`, `${label}: the PDF's title`);
    }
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
  // Each print button's name says what it prints, beginning with the words it shows.
  const printNames = [];
  for (const [fragment, selector] of [['', '.words .print'], ['#%D0%94%D1%8A%D0%B1', '.words .print'],
    ['#overview=brezovi,zhitni', '#overview .overview-print'], ['#overview=brezovi,zhitni;only', '#overview .overview-print']]) {
    const { page: shown } = await openPage(browser, server.url + fragment);
    printNames.push(await shown.$eval(selector, (b) => [b.textContent, b.getAttribute('aria-label'), b.getClientRects().length > 0]));
    await shown.close();
  }
  equal(printNames, [['Печат', 'Печат на всички растения', true], ['Печат', 'Печат на сезона на Дъб', true],
    ['Печат', 'Печат на всички растения', true], ['Печат', 'Печат на моите растения', true]], `${name}: the print buttons' names`);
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
