// The symptom diary in Chromium and Firefox, as a person keeps it on a phone: today's entry by
// touch and by keys, each answer said as it is kept; an earlier day; kept across a reload and
// across a restart of the browser on the same profile; two tabs showing the same diary; the
// file downloaded, byte for byte, and taken back (a refused file changing nothing); a day and
// the whole diary deleted and each deletion undone; offline; the browser refusing to keep it
// (Chromium's quota at a byte, Firefox keeping no site data), said in words with nothing lost;
// a private window, where the page says that the browser does not promise to keep it; axe-core.
//   node diary.mjs SITE_FOLDER [BROWSER]
import {
  browsersToTry, check, clockAt, equal, launch, openPage, runTest, savedByClick, serveForTest, siteFolder,
} from './lib.js';

import {
  combinedScore, fileHeader, fileName, fileOf, gradeWords, hundredths, questions, saved, symptomScore, writtenDay,
} from './diary_facts.js';

import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const site = siteFolder();
const today = [2027, 5, 20];
// A day's line in the list under the entry: its scores, with a decimal comma.
const comma = (value) => hundredths(value).replace('.', ',');
const dayLine = (iso, answers) => `${writtenDay(iso)}: Симптоми ${comma(symptomScore(answers))}, Лекарства ${answers[7]}, Общ бал ${comma(combinedScore(answers))}`;

const storageFull = 'Мястото за данни на браузъра е пълно и денят не е записан. Отговорите остават на екрана. '
  + 'Изтеглете дневника като файл и освободете място.';
const storageFailed = 'Дневникът не може да се запише на това устройство. Отговорите остават на екрана, докато '
  + 'страницата е отворена. Изтеглете дневника като файл, за да не ги загубите.';

const wait = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(page, fn, arg, label, seconds = 15) {
  try {
    await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 100 }, arg);
  } catch (error) {
    throw new Error(`${label}: not so within ${seconds} s (${error.message.split('\n')[0]})`);
  }
}
const statusIs = (page, words, label) => until(page, (w) => document.querySelector('.diary-status').textContent === w, words, `${label}: the status says "${words}"`);

// What the diary shows: the day's choices, the days listed, the words around them.
function diaryInPage() {
  const area = document.getElementById('diary');
  return {
    shown: !area.hidden,
    day: document.getElementById('diary-date').value,
    answers: [...area.querySelectorAll('.question')].map((set) => {
      const chosen = set.querySelector('input:checked');
      return chosen ? Number(chosen.value) : null;
    }),
    days: [...area.querySelectorAll('.diary-days li')].map((li) => li.textContent),
    problem: area.querySelector('.diary-problem').hidden ? '' : area.querySelector('.diary-problem-words').textContent,
  };
}

async function openDiary(browser, url, { touch = false, width = 390, height = 844 } = {}) {
  const opened = await openPage(browser, url, {
    width,
    height,
    beforeLoad: async (page) => {
      await clockAt(...today)(page);
      if (touch) await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    },
  });
  await opened.page.waitForSelector('#diary:not([hidden])', { timeout: 15000 });
  return opened;
}

async function tap(page, selector) {
  const box = await page.$eval(selector, (e) => {
    e.scrollIntoView({ block: 'center' });
    const r = e.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  await page.touchscreen.tap(...box);
}

// A browser whose downloads land in `folder`, unasked.
async function launchSaving(name, folder, options = {}) {
  const browser = await launch(name, {
    ...options,
    firefoxPrefs: {
      'browser.download.folderList': 2,
      'browser.download.dir': folder,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'text/csv',
      ...(options.firefoxPrefs ?? {}),
    },
  });
  if (name === 'chromium') {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  }
  return browser;
}
const downloaded = (page, folder, selector, label) => savedByClick(page, selector, folder, fileName, label);

async function keptByTouchAndKeys(name, server, folder) {
  const browser = await launchSaving(name, folder);
  const url = `${server.url}#diary`;
  const { page, messages } = await openDiary(browser, url, { touch: true });
  const label = `${name}, today's entry`;

  // The view: its heading has the focus, the tab says it, every choice is a finger's target.
  const view = await page.evaluate(() => ({
    title: document.title,
    focused: document.activeElement?.id,
    questions: [...document.querySelectorAll('#diary .question')].map((set) => [
      set.querySelector('legend').textContent,
      [...set.querySelectorAll('label.choice')].map((l) => l.querySelector('.grade').textContent + ' ' + l.querySelector('.choice-words').textContent),
    ]),
    small: [...document.querySelectorAll('#diary label.choice, #diary button, #diary a, #diary input[type="date"]')]
      .filter((e) => e.getClientRects().length > 0)
      .map((e) => [e.textContent.trim().slice(0, 30) || e.id || e.tagName, e.getBoundingClientRect()])
      .filter(([, r]) => r.width < 44 || r.height < 44)
      .map(([what, r]) => `${what} ${r.width}x${r.height}`),
    status: document.querySelector('#diary .diary-status').getAttribute('role'),
    range: [document.getElementById('diary-date').min, document.getElementById('diary-date').max],
  }));
  equal(view.title, 'Дневник на симптомите', `${label}: the tab's title`);
  equal(view.focused, 'diary-title', `${label}: the focus on the heading`);
  equal(view.questions, questions.map(([, q], n) => [q, [0, 1, 2, 3].map((g) => `${g} ${gradeWords(n, g)}`)]), `${label}: the questions and their choices`);
  equal(view.small, [], `${label}: targets under 44 x 44 px`);
  equal(view.status, 'status', `${label}: the saving said where a screen reader hears it`);
  equal(view.range, ['2026-05-20', '2027-05-20'], `${label}: a day up to a year back can be chosen`);
  equal((await page.evaluate(diaryInPage)).day, '2027-05-20', `${label}: today's day first`);

  // By touch: each answer kept at once, and said.
  const iso = '2027-05-20';
  const answers = [3, 2, 1, 0, 2, 1, 0, 2];
  for (const [question, grade] of answers.entries()) {
    await tap(page, `label[for="diary-${questions[question][0]}-${grade}"]`);
    await statusIs(page, saved(iso, question, grade), `${label}, ${questions[question][1]}`);
  }
  let seen = await page.evaluate(diaryInPage);
  equal(seen.answers, answers, `${label}: the choices as tapped`);
  equal(seen.days, [dayLine(iso, answers)], `${label}: the day listed with its scores`);

  // By keys: an arrow moves the choice within its question, Tab goes on to the next question.
  await page.focus('#diary-runny-nose-2');
  await page.keyboard.press('ArrowRight');
  await statusIs(page, saved(iso, 1, 3), `${label}, by keys`);
  await page.keyboard.press('ArrowLeft');
  await statusIs(page, saved(iso, 1, 2), `${label}, by keys, back`);
  await page.keyboard.press('Tab');
  equal(await page.evaluate(() => document.activeElement.id), 'diary-blocked-nose-1', `${label}: Tab to the next question's choice`);

  // Kept across a reload.
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('#diary:not([hidden])');
  await until(page, () => document.querySelectorAll('.diary-days li').length === 1, null, `${name}, after a reload`);
  seen = await page.evaluate(diaryInPage);
  equal(seen.answers, answers, `${name}: the answers after a reload`);

  // Two tabs: what one keeps, the other shows.
  const other = await openDiary(browser, url);
  await page.bringToFront();
  await tap(page, 'label[for="diary-sneezing-1"]');
  answers[0] = 1;
  await statusIs(page, saved(iso, 0, 1), `${name}, the first tab`);
  await until(other.page, (line) => [...document.querySelectorAll('.diary-days li')].map((li) => li.textContent).join('|') === line,
    dayLine(iso, answers), `${name}: the second tab shows the first tab's change`);
  equal((await other.page.evaluate(diaryInPage)).answers, answers, `${name}: the second tab's choices`);
  await other.page.close();

  // An earlier day, chosen as a date picker chooses it.
  const earlier = '2027-05-19';
  await page.$eval('#diary-date', (input, value) => {
    input.value = value;
    input.dispatchEvent(new Event('change', { bubbles: true }));
  }, earlier);
  equal((await page.evaluate(diaryInPage)).answers, Array(8).fill(null), `${name}: a day not yet recorded shows no choice`);
  await tap(page, 'label[for="diary-watery-eyes-3"]');
  await statusIs(page, saved(earlier, 5, 3), `${name}, the day before`);
  const earlierAnswers = [0, 0, 0, 0, 0, 3, 0, 0];
  seen = await page.evaluate(diaryInPage);
  equal(seen.answers, earlierAnswers, `${name}: a new day's other questions at none`);
  equal(seen.days, [dayLine(iso, answers), dayLine(earlier, earlierAnswers)], `${name}: the days, the latest first`);

  // The file, byte for byte.
  const days = { [iso]: answers, [earlier]: earlierAnswers };
  const file = await downloaded(page, folder, '.diary-download', name);
  equal(file.toString('latin1'), Buffer.from(fileOf(days), 'utf8').toString('latin1'), `${name}: the downloaded file`);

  // Taken back: a refused file says its line and column and changes nothing; a good one merges.
  const refused = path.join(folder, 'refused.csv');
  writeFileSync(refused, fileHeader + '2027-05-10,3,7,1,0,2,1,0,2,1.50,3.50\r\n');
  await (await page.$('.diary-import input')).uploadFile(refused);
  await until(page, () => /Ред 2, колона 3/.test(document.querySelector('.diary-status').textContent), null, `${name}: the refusal says where`);
  equal((await page.evaluate(diaryInPage)).days.length, 2, `${name}: a refused file adds no day`);
  // A file larger than all the memory the core starts with is read and refused in words too.
  const large = path.join(folder, 'large.csv');
  writeFileSync(large, fileHeader + '2027-05-10,' + 'x'.repeat(24 << 20) + '\r\n');
  await page.$eval('.diary-status', (status) => { status.textContent = ''; });
  await (await page.$('.diary-import input')).uploadFile(large);
  await until(page, () => /^Файлът не е приет и дневникът не е променен\. Ред 2,/.test(document.querySelector('.diary-status').textContent), null,
    `${name}: a file of 24 MiB refused in words`);
  equal((await page.evaluate(diaryInPage)).days.length, 2, `${name}: a file of 24 MiB adds no day`);
  const taken = path.join(folder, 'taken.csv');
  const takenAnswers = [1, 1, 1, 1, 1, 1, 1, 1];
  writeFileSync(taken, fileOf({ '2027-05-10': takenAnswers, [earlier]: [2, 2, 2, 2, 2, 2, 2, 2] }));
  await (await page.$('.diary-import input')).uploadFile(taken);
  await statusIs(page, 'От файла са добавени 2 дни.', `${name}, a file taken back`);
  Object.assign(days, { '2027-05-10': takenAnswers, [earlier]: [2, 2, 2, 2, 2, 2, 2, 2] });
  const listed = Object.keys(days).sort().reverse().map((d) => dayLine(d, days[d]));
  equal((await page.evaluate(diaryInPage)).days, listed, `${name}: the file merged by date, its days winning`);

  // A day deleted, and brought back.
  await page.click(`.diary-days button[data-date="2027-05-10"]`);
  equal((await page.evaluate(diaryInPage)).day, '2027-05-10', `${name}: a listed day chosen`);
  await page.click('.diary-delete-day');
  await statusIs(page, 'Изтрит е денят десети май.', `${name}, deleting`);
  equal((await page.evaluate(diaryInPage)).days, listed.slice(0, 2), `${name}: the day deleted`);
  await page.click('.diary-undo');
  await statusIs(page, 'Изтритото е върнато.', `${name}, undone`);
  equal((await page.evaluate(diaryInPage)).days, listed, `${name}: the day back`);
  // The whole diary deleted, and brought back.
  await page.click('.diary-delete-all');
  await statusIs(page, `Изтрит е целият дневник: ${listed.length} дни.`, `${name}, deleting it all`);
  equal((await page.evaluate(diaryInPage)).days, [], `${name}: the whole diary deleted`);
  await page.click('.diary-undo');
  await statusIs(page, 'Изтритото е върнато.', `${name}, all undone`);
  equal((await page.evaluate(diaryInPage)).days, listed, `${name}: every day back`);

  // axe-core: no WCAG 2.1 A or AA violation in the diary.
  await page.evaluate(axeSource);
  const axe = await page.evaluate(async () => {
    // eslint-disable-next-line no-undef
    const r = await axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } });
    return { violations: r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).slice(0, 5).join(', ')}`), passes: r.passes.length };
  });
  equal(axe.violations, [], `${name}: axe`);
  check(axe.passes > 10, `${name}: axe ran its rules (${axe.passes} passed)`);
  equal(messages, [], `${name}: console`);

  // The browser started again on the same profile; then the server gone.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const profile = browser.profile;
  await browser.close();
  const again = await launch(name, { profile });
  const restarted = await openDiary(again, url);
  await until(restarted.page, (n) => document.querySelectorAll('.diary-days li').length === n, listed.length, `${name}, restarted`);
  equal((await restarted.page.evaluate(diaryInPage)).days, listed, `${name}: the days after a restart`);
  await until(restarted.page, () => navigator.serviceWorker.controller !== null, null, `${name}: the page in the worker's hands`);
  await server.close();
  await restarted.page.reload({ waitUntil: 'load' });
  await restarted.page.waitForSelector('#diary:not([hidden])');
  await until(restarted.page, (n) => document.querySelectorAll('.diary-days li').length === n, listed.length, `${name}, offline`);
  await restarted.page.click('label[for="diary-chest-2"]');
  await statusIs(restarted.page, saved(iso, 6, 2), `${name}, offline, an answer`);
  equal(restarted.messages, [], `${name}, restarted: console`);
  await again.close();
  console.log(`ok: ${name}: entered by touch and keys, kept across a reload, a restart and two tabs, the file out and back, undone, offline`);
}

// The browser cannot keep the diary: said in words, the answer left on screen, and the file
// holds it.
async function refusedStorage(name, server, folder) {
  // Firefox set to keep no site data (cookies blocked) has no database for the page.
  const label = `${name}, ${name === 'chromium' ? 'its quota full' : 'its database unavailable'}`;
  const browser = await launchSaving(name, folder, name === 'firefox' ? { firefoxPrefs: { 'network.cookie.cookieBehavior': 2 } } : {});
  const opened = await openPage(browser, server.url, {
    width: 390,
    height: 844,
    beforeLoad: clockAt(...today),
  });
  // A byte: nothing the diary keeps fits (a quota of 0 stands for no override at all).
  if (name === 'chromium') {
    const session = await opened.page.createCDPSession();
    await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(server.url).origin, quotaSize: 1 });
  }
  await opened.page.evaluate(() => {
    location.hash = '#diary';
  });
  await opened.page.waitForSelector('#diary:not([hidden])');
  await opened.page.click('label[for="diary-itchy-nose-2"]');
  await until(opened.page, () => !document.querySelector('.diary-problem').hidden, null, `${label}: said`);
  const seen = await opened.page.evaluate(diaryInPage);
  equal(seen.problem, name === 'chromium' ? storageFull : storageFailed, `${label}: the words`);
  equal(seen.answers, [0, 0, 0, 2, 0, 0, 0, 0], `${label}: the answers stay on screen`);
  equal(await opened.page.$eval('.diary-problem', (e) => e.getAttribute('role')), 'alert', `${label}: heard at once`);
  const file = await downloaded(opened.page, folder, '.diary-download-now', label);
  equal(file.toString('utf8'), fileOf({ '2027-05-20': [0, 0, 0, 2, 0, 0, 0, 0] }), `${label}: the file offered holds the day`);
  equal(opened.messages, [], `${label}: console`);
  await browser.close();
  console.log(`ok: ${label}: said, the answer on screen and in the file`);
}

// A private window: the browser keeps the diary only while the window is open and does not
// promise to keep it, and the page says what that means and how to keep a copy.
const persistRefused = 'Браузърът не обеща да пази дневника: при липса на място или при изчистване на данните '
  + 'на сайтовете той може да го изтрие. Пазете копие, като изтегляте дневника като файл.';
async function privateWindow(name, server, folder) {
  const label = `${name}, a private window`;
  const browser = await launchSaving(name, folder, name === 'firefox'
    ? { firefoxPrefs: { 'browser.privatebrowsing.autostart': true } } : { chromiumArgs: ['--incognito'] });
  const { page, messages } = await openDiary(browser, `${server.url}#diary`);
  await page.click('label[for="diary-blocked-nose-3"]');
  await statusIs(page, saved('2027-05-20', 2, 3), label);
  await until(page, () => !document.querySelector('.diary-persist').hidden, null, `${label}: the storage not promised, said`);
  equal(await page.$eval('.diary-persist', (p) => p.textContent), persistRefused, `${label}: the words`);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('#diary:not([hidden])');
  await until(page, () => document.querySelectorAll('.diary-days li').length === 1, null, `${label}: kept while the window is open`);
  equal(messages, [], `${label}: console`);
  await browser.close();
  console.log(`ok: ${label}: kept while open, and said that it is not promised`);
}

runTest('web diary', 420, async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-diary-'));
  try {
    for (const name of browsersToTry()) {
      await keptByTouchAndKeys(name, await serveForTest(site), folder);
      await refusedStorage(name, await serveForTest(site), folder);
      await privateWindow(name, await serveForTest(site), folder);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
