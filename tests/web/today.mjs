// Today's mark on dates set in the page's clock: under today's cell, saying the date, on the
// first and second halves of a month, on 29 February, and from 31 December to 1 January while
// the page stays open.
import { execFileSync } from 'node:child_process';
import { browsersToTry, check, clockAt, equal, launch, openPage, pixel, runTest, screenshot, serveForTest, siteFolder } from './lib.js';
import { checkCalendarWords } from './written_overview.js';

const site = siteFolder();

// The desktop core's words (tests/tools/web_words), from the third argument.
const desktopWords = process.argv[4] ?? process.env.POLLEN_WEB_WORDS;

// Where the mark must stand, as a person reads a calendar; what its written words must say and
// what it must say to a screen reader, as the desktop window says them.
function expected(year, month, day) {
  check(desktopWords, 'usage: node today.mjs SITE_FOLDER BROWSER WEB_WORDS');
  const second = day > 15;
  const desktop = checkCalendarWords(
    JSON.parse(execFileSync(desktopWords, ['-1', String(year), String(month), String(day)], { encoding: 'utf8' })), -1, [year, month, day]);
  return {
    period: (month - 1) * 2 + (second ? 1 : 0),
    written: desktop.written.today,
    words: desktop.today.name,
  };
}

async function mark(page) {
  return page.evaluate(() => {
    const marker = document.querySelector('.today');
    const r = marker.getBoundingClientRect();
    const cells = [...document.querySelectorAll('.cell')];
    // The nearest cell above it, centred over it.
    let under = -1;
    let bottom = -Infinity;
    cells.forEach((cell, period) => {
      const c = cell.getBoundingClientRect();
      if (Math.abs(c.left + c.width / 2 - (r.left + r.width / 2)) <= 1 && c.bottom <= r.top && c.bottom > bottom) {
        under = period;
        bottom = c.bottom;
      }
    });
    return {
      visible: !marker.hidden && r.width > 0,
      under,
      name: marker.getAttribute('aria-label'),
      written: marker.dataset.written,
      title: marker.getAttribute('title'),
      centre: [r.left + r.width / 2, r.top + r.height * 0.75],
      today: cells.map((cell) => cell.getAttribute('aria-label').includes(', днес')),
    };
  });
}

async function expectMark(page, date, label) {
  const want = expected(...date);
  const now = await mark(page);
  check(now.visible, `${label}: the mark is shown`);
  equal(now.under, want.period, `${label}: the mark's half-month`);
  // Written for the words under the window; no tooltip, which Firefox would speak as a description.
  equal([now.name, now.written, now.title], [want.words, want.written, null], `${label}: the mark's words`);
  // A voice reads a digit as a number; the day is said as a date is said, in words.
  check(!/[0-9]/.test(now.name), `${label}: the mark's spoken words hold a digit: ${now.name}`);
  equal(now.today.indexOf(true), want.period, `${label}: the cell named today`);
  equal(now.today.filter(Boolean).length, 1, `${label}: one cell named today`);
  const shot = await screenshot(page);
  equal(pixel(shot, ...now.centre), '#000000', `${label}: the mark drawn in its ink`);
}

const dates = [
  [2026, 4, 1],
  [2026, 4, 15],
  [2026, 4, 16],
  [2026, 4, 30],
  [2028, 2, 29],
  [2027, 2, 28],
  [2026, 12, 31],
  [2027, 1, 1],
];

async function tryBrowser(name, server) {
  const browser = await launch(name);
  for (const [width, layout] of [[1024, 'desktop'], [360, 'phone']]) {
    for (const date of dates) {
      const { page, messages } = await openPage(browser, server.url, { width, beforeLoad: clockAt(...date) });
      await expectMark(page, date, `${name}, ${layout}, ${date.join('-')}`);
      equal(messages, [], `${name}: console on ${date.join('-')}`);
      await page.close();
    }
  }
  // Open from just before midnight on New Year's Eve into the new year, and into a leap day.
  for (const [before, after] of [
    [[2026, 12, 31, 23, 59, 58], [2027, 1, 1]],
    [[2028, 2, 28, 23, 59, 58], [2028, 2, 29]],
    [[2026, 4, 15, 23, 59, 58], [2026, 4, 16]],
  ]) {
    const { page, messages } = await openPage(browser, server.url, { beforeLoad: clockAt(...before) });
    await expectMark(page, before.slice(0, 3), `${name}, before midnight ${before.join('-')}`);
    await page.waitForFunction((words) => document.querySelector('.today').getAttribute('aria-label') === words,
      { timeout: 15000 }, expected(...after).words);
    await expectMark(page, after, `${name}, after midnight ${after.join('-')}`);
    equal(messages, [], `${name}: console across midnight`);
    await page.close();
  }
  // The wall clock set a day forward while the page stays open, with no midnight passed on the
  // page's own timers: seen at once when the window gets the focus, when the page is shown again
  // (from the back-forward cache) or seen again (a tab brought back), and with none of these
  // within a minute (allowed half a minute more: on a busy machine a browser's timer fires late,
  // while the fault this catches, no reading until midnight, is hours late).
  const day = 24 * 3600 * 1000;
  for (const [how, seconds] of [['focus', 3], ['pageshow', 3], ['visibilitychange', 3], ['nothing', 90]]) {
    const { page, messages } = await openPage(browser, server.url, { beforeLoad: clockAt(2026, 4, 15, 12) });
    // The tab in front, as the one a person looks at is: Firefox holds back the timers of a
    // tab behind others.
    await page.bringToFront();
    await expectMark(page, [2026, 4, 15], `${name}, before the clock is set`);
    await page.evaluate((event, shift) => {
      globalThis.testClockShift(shift);
      if (event === 'visibilitychange') document.dispatchEvent(new Event(event));
      else if (event !== 'nothing') window.dispatchEvent(new Event(event));
    }, how, day);
    await page.waitForFunction((words) => document.querySelector('.today').getAttribute('aria-label') === words,
      { timeout: seconds * 1000, polling: 250 }, expected(2026, 4, 16).words)
      .catch((error) => { throw new Error(`${name}: the clock set a day forward, then ${how}: the mark did not move within ${seconds} s (${error.message})`); });
    await expectMark(page, [2026, 4, 16], `${name}, the clock set forward, then ${how}`);
    equal(messages, [], `${name}: console with the clock set`);
    await page.close();
  }
  await browser.close();
}

runTest('web today', 400, async () => {
  const server = await serveForTest(site);
  for (const name of browsersToTry()) await tryBrowser(name, server);
});
