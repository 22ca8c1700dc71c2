// The diary's figures in headless Chromium and Firefox, the site served by nginx: the time from
// a tap on a choice to its answer kept in the browser's database and said on the page (medians
// of RUNS taps, each a new answer); and for a year of days taken in from the diary's file, the
// time from asking for the allergist's sheet on paper (A4, as a print dialog starts) to its
// whole PDF, and that sheet's bytes.
//   node benchmarks/diary_web_benchmark.mjs SITE_FOLDER [RUNS]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { browserNames, launch, openPage, runTest, serveForTest } from '../tests/web/lib.js';
import { fileOf } from '../tests/web/diary_facts.js';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 15);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A year of days in the diary's file form.
function yearFile() {
  const days = {};
  const day = new Date(2026, 0, 1);
  for (let n = 0; n < 365; ++n, day.setDate(day.getDate() + 1)) {
    const iso = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
    days[iso] = [n % 4, (n + 1) % 4, (n + 2) % 4, (n + 3) % 4, n % 3, n % 2, 0, (n >> 3) % 4];
  }
  return fileOf(days);
}

runTest('diary benchmark', 600, async () => {
  const server = await serveForTest(site);
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-diary-bench-'));
  const file = path.join(folder, 'year.csv');
  writeFileSync(file, yearFile());
  try {
    for (const name of browserNames) {
      const browser = await launch(name);
      const { page } = await openPage(browser, `${server.url}#diary`, { width: 390, height: 844 });
      await page.waitForSelector('#diary:not([hidden])');
      const taps = [];
      for (let run = 0; run < runs; ++run) {
        const grade = run % 4;
        const id = `diary-sneezing-${grade === 0 && run > 0 ? 1 : grade}`;
        const target = (await page.$eval(`#${id}`, (e) => e.checked)) ? 'diary-sneezing-3' : id;
        taps.push(await page.evaluate((chosen) => new Promise((resolve) => {
          const status = document.querySelector('.diary-status');
          const start = performance.now();
          const watch = new MutationObserver(() => {
            if (!status.textContent.startsWith('Записано')) return;
            watch.disconnect();
            resolve(performance.now() - start);
          });
          watch.observe(status, { childList: true, characterData: true, subtree: true });
          document.querySelector(`label[for="${chosen}"]`).click();
        }), target));
      }
      console.log(`${name}: a tap to its answer kept and said: median ${median(taps).toFixed(1)} ms of ${runs}`);

      await (await page.$('.diary-import input')).uploadFile(file);
      await page.waitForFunction(() => document.querySelector('.diary-status').textContent.startsWith('От файла'), { timeout: 60000 });
      const prints = [];
      let bytes = 0;
      for (let run = 0; run < 5; ++run) {
        const start = performance.now();
        const pdf = await page.pdf({ format: 'A4', printBackground: false, timeout: 120000 });
        prints.push(performance.now() - start);
        bytes = pdf.length;
      }
      console.log(`${name}: the allergist's sheet of a year of days to PDF: median ${median(prints).toFixed(0)} ms of 5, ${bytes} bytes`);
      await browser.close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
