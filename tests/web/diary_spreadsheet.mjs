// The diary's file as a spreadsheet opens it: the page's own download, opened in LibreOffice
// Calc (headless, as its text import takes a comma-separated UTF-8 file) in an English and a
// Bulgarian locale, shows the Cyrillic header and every value in its own cell; and the same
// file is taken back by the page in a browser that had no diary, whole.
//   node diary_spreadsheet.mjs SITE_FOLDER
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { check, clockAt, equal, launch, openPage, runTest, savedByClick, serveForTest, siteFolder } from './lib.js';
import { fileName, questions } from './diary_facts.js';

const site = siteFolder();
const header = ['Дата', 'Кихане', 'Течащ нос', 'Запушен нос', 'Сърбеж в носа', 'Сърбящи или зачервени очи', 'Сълзящи очи',
  'Кашлица, хрипове или задух', 'Лекарства', 'Симптоми (среден бал)', 'Общ бал (симптоми и лекарства)'];
const keys = questions.map(([key]) => key);
// Three days as a person enters them, and their scores by hand (EAACI: the mean of the six, plus the step).
const days = [
  ['2027-05-18', [0, 1, 0, 0, 0, 0, 0, 0], '0.17', '0.17'],
  ['2027-05-19', [3, 3, 3, 3, 3, 3, 3, 3], '3.00', '6.00'],
  ['2027-05-20', [3, 2, 1, 0, 2, 1, 0, 2], '1.50', '3.50'],
];
// LibreOffice's text import: commas, quotes, UTF-8, from the first line, and the locale.
const locales = [['en-US', 1033], ['bg-BG', 1026]];

// Each row's cells as Calc shows them, with the number it holds where it took one.
function cellsOf(html) {
  return [...html.matchAll(/<tr>([\s\S]*?)<\/tr>/g)].map((m) => [...m[1].matchAll(/<td([^>]*)>([\s\S]*?)<\/td>/g)]
    .map((c) => ({
      text: c[2].replace(/<[^>]+>/g, '').replace(/&amp;/g, '&').replace(/&quot;/g, '"').trim(),
      number: /sdval="([^"]*)"/.exec(c[1])?.[1],
    })));
}
// A cell holds a field when it shows it as it stands, or holds the number it writes.
const holds = (cell, field) => cell.text === field || (cell.number !== undefined && Number(cell.number) === Number(field));

runTest('web diary in a spreadsheet', 300, async () => {
  const server = await serveForTest(site);
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-diary-sheet-'));
  try {
    const browser = await launch('chromium');
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    const { page, messages } = await openPage(browser, `${server.url}#diary`, { width: 390, height: 844, beforeLoad: clockAt(2027, 5, 20) });
    for (const [iso, answers] of days) {
      await page.$eval('#diary-date', (input, value) => {
        input.value = value;
        input.dispatchEvent(new Event('change', { bubbles: true }));
      }, iso);
      for (const [q, grade] of answers.entries()) {
        const before = await page.$eval(`#diary-${keys[q]}-${grade}`, (e) => e.checked);
        if (before) continue;
        await page.click(`label[for="diary-${keys[q]}-${grade}"]`);
        await page.waitForFunction((id) => document.getElementById(id).checked
          && document.querySelector('.diary-status').textContent.startsWith('Записано'), { timeout: 15000 }, `diary-${keys[q]}-${grade}`);
      }
    }
    await page.waitForFunction((n) => document.querySelectorAll('.diary-days li').length === n, { timeout: 15000 }, days.length);
    const listed = await page.$$eval('.diary-days li', (items) => items.map((li) => li.textContent));
    const file = path.join(folder, fileName);
    await savedByClick(page, '.diary-download', folder, fileName, 'the diary');
    equal(messages, [], 'console');

    for (const [locale, language] of locales) {
      const out = path.join(folder, locale);
      const profile = path.join(folder, `office-${locale}`);
      const result = spawnSync('timeout', ['-k', '5', '120', 'soffice', `-env:UserInstallation=file://${profile}`, '--headless',
        '--norestore', `--infilter=CSV:44,34,UTF8,1,,${language}`, '--convert-to', 'html', '--outdir', out, file],
      { encoding: 'utf8', timeout: 130000, env: { ...process.env, HOME: profile } });
      check(result.status === 0, `${locale}: LibreOffice: ${result.stdout}${result.stderr}`);
      const rows = cellsOf(readFileSync(path.join(out, 'dnevnik-na-simptomite.html'), 'utf8'));
      equal(rows[0].map((cell) => cell.text), header, `${locale}: the header, each name in its cell`);
      const expected = days.map(([iso, answers, symptoms, combined]) => [iso, ...answers.map(String), symptoms, combined]);
      equal(rows.length, expected.length + 1, `${locale}: one row a day`);
      expected.forEach((fields, n) => {
        const seen = rows[n + 1];
        check(seen.length === fields.length && fields.every((field, k) => holds(seen[k], field)),
          `${locale}, ${fields[0]}: every value in its cell: ${JSON.stringify(seen)}, expected ${JSON.stringify(fields)}`);
      });
      console.log(`ok: ${locale}: the header and ${days.length} days, each value in its cell`);
    }

    // Taken back by a browser that has no diary: the same days.
    const other = await launch('chromium');
    const fresh = await openPage(other, `${server.url}#diary`, { width: 390, height: 844, beforeLoad: clockAt(2027, 5, 20) });
    await (await fresh.page.$('.diary-import input')).uploadFile(file);
    await fresh.page.waitForFunction((n) => document.querySelectorAll('.diary-days li').length === n, { timeout: 15000 }, days.length);
    equal(await fresh.page.$$eval('.diary-days li', (items) => items.map((li) => li.textContent)), listed, 'the file taken back');
    equal(fresh.messages, [], 'console, taken back');
    console.log('ok: the file taken back whole');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
