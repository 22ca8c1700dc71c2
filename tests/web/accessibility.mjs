// What assistive technology meets. In Chromium, the browser's own accessibility tree (CDP's
// Accessibility domain) names every cell, header, plant and today's mark exactly as the
// desktop window names them to AT-SPI: those words come from the core built for the desktop
// (web_words). In both browsers axe-core finds no WCAG 2.1 A or AA violation, in the light and
// dark schemes, under forced colours and at phone widths. What a tooltip tells a mouse, a
// finger reads under the window: the chosen plant's season and the last tapped part's words, as
// the desktop's tooltips write them, kept from the screen reader, which hears them spoken.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

import {
  browsersToTry, calendarLinksInPage, check, checkCalendarLinks, clockAt, equal, launch, openPage, runTest, serveForTest,
  siteFolder,
} from './lib.js';
import { checkCalendarWords } from './written_overview.js';

const site = siteFolder();
// The desktop core's words (tests/tools/web_words), from the third argument.
const desktopWords = process.argv[4] ?? process.env.POLLEN_WEB_WORDS;
const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

function expectedWords(row, [year, month, day]) {
  check(desktopWords, 'usage: node accessibility.mjs SITE_FOLDER BROWSER WEB_WORDS');
  const words = JSON.parse(execFileSync(desktopWords, [String(row), String(year), String(month), String(day)], { encoding: 'utf8' }));
  return checkCalendarWords(words, row, [year, month, day]);
}

// The accessibility tree as Chromium gives it to a screen reader: role, name and description.
async function tree(page) {
  const session = await page.createCDPSession();
  await session.send('Accessibility.enable');
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes
    .filter((n) => !n.ignored)
    .map((n) => ({
      role: n.role?.value,
      name: n.name?.value ?? '',
      description: n.description?.value ?? '',
    }));
}

const named = ({ name, description }) => ({ name, description });

async function checkTree(page, row, date, label) {
  const expected = expectedWords(row, date);
  const nodes = await tree(page);
  const images = nodes.filter((n) => n.role === 'image').map(named);
  // In the page's order: month headers, half-month headers, cells, today's mark.
  // A half-month header says in its name what the desktop's says in its description (its days
  // and plants), and in its description the desktop's name: a browser's browse mode reads names
  // only, and the plants must be heard there too.
  const halves = expected.halves.map(({ name, description }) => ({ name: description, description: name }));
  equal(images, [...expected.months, ...halves, ...expected.cells, expected.today], `${label}: pictures`);
  const options = nodes.filter((n) => n.role === 'option').map(named);
  equal(options, expected.plants, `${label}: plants`);
  const lists = nodes.filter((n) => n.role === 'listbox').map((n) => n.name);
  equal(lists, [expected.list.name], `${label}: the plant list's name`);
  const texts = nodes.filter((n) => n.role === 'textbox').map((n) => n.name);
  equal(texts, [expected.text.name], `${label}: the information text's name`);
}

async function treeInChromium(server) {
  const browser = await launch('chromium');
  const date = [2026, 4, 20];
  const { page } = await openPage(browser, server.url, { beforeLoad: clockAt(...date) });
  await checkTree(page, -1, date, 'no plant');
  // Oak, as a screen reader meets it on choosing it.
  await page.focus('[role="listbox"]');
  for (const key of ['Home', 'ArrowDown', 'ArrowDown']) await page.keyboard.press(key);
  await checkTree(page, 2, date, 'oak');
  const oak = (await tree(page)).find((n) => n.role === 'option' && n.name === 'Дъб');
  equal(oak.description, 'Сезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети май, днес силна активност.', 'oak as spoken');
  const cell = (await tree(page)).filter((n) => n.role === 'image')[12 + 24 + 7];
  equal(cell.name, 'от шестнадесети до тридесети април, днес, Дъб, силно', 'oak\'s cell today as spoken');
  // The list reports its selected plant as the one in focus.
  const focused = await page.evaluate(() => {
    const list = document.activeElement;
    return document.getElementById(list.getAttribute('aria-activedescendant'))?.textContent;
  });
  equal(focused, 'Дъб', 'the list\'s active plant');
  const links = (await tree(page)).filter((n) => n.role === 'link');
  // The overview's and the diary's links first, under the window, then the plant's calendar file.
  equal(links.map((n) => n.name), ['Всички растения', 'Дневник', 'Добавяне на сезона на Дъб в календара'], 'the links as a screen reader meets them');
  await browser.close();
}

// The two lines under the window: their text when shown, null when hidden; where they stand.
async function wordsInSight(page) {
  return page.evaluate(() => {
    const line = (selector) => {
      const e = document.querySelector(`.words ${selector}`);
      const r = e.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility === 'visible' ? e.textContent : null;
    };
    const bottom = (selector) => Math.max(...[...document.querySelectorAll(selector)].map((e) => e.getBoundingClientRect().bottom));
    const words = document.querySelector('.words');
    return {
      season: line('.season'),
      pointed: line('.pointed'),
      top: words.getBoundingClientRect().top,
      windowBottom: document.getElementById('window').getBoundingClientRect().bottom,
      targetsBottom: bottom('.cell, .label, [role="listbox"]'),
      hiddenFromReaders: ['.season', '.pointed'].every((s) => words.querySelector(s).closest('[aria-hidden="true"]')),
      linkHidden: words.querySelector('.calendar-file a').closest('[aria-hidden="true"]') !== null,
      markerTitle: document.querySelector('.today').getAttribute('title'),
    };
  });
}

async function centreOf(page, selector, index) {
  return page.evaluate(
    (s, n) => {
      const e = document.querySelectorAll(s)[n];
      e.scrollIntoView({ block: 'nearest' });
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    },
    selector,
    index,
  );
}

async function wordsForAFinger(name, server) {
  const browser = await launch(name);
  const date = [2026, 4, 20];
  for (const [label, width, height, touch] of [['desktop', 1024, 768, false], ['phone', 360, 640, true]]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
    await clockAt(...date)(page);
    await page.goto(server.url);
    await page.waitForSelector('html.ready');
    const press = async (selector, index) => {
      const { x, y } = await centreOf(page, selector, index);
      if (touch) await page.touchscreen.tap(x, y);
      else await page.mouse.click(x, y);
    };
    const at = `${name}, ${label}`;
    let seen = await wordsInSight(page);
    equal([seen.season, seen.pointed], [null, null], `${at}: no words under the window before a choice`);
    check(seen.hiddenFromReaders, `${at}: the words under the window are kept from screen readers, which hear them spoken`);
    check(!seen.linkHidden, `${at}: the calendar link is not kept from screen readers`);
    equal(seen.markerTitle, null, `${at}: today's mark has no tooltip, which Firefox would speak as its description`);

    const oak = expectedWords(2, date);
    const steps = [
      ['[role="option"]', 2, oak.written.plants[2], null],
      ['.cell', 7, oak.written.plants[2], oak.written.cells[7]],
      ['.label.half', 5, oak.written.plants[2], oak.written.halves[5]],
      ['.label.month', 3, oak.written.plants[2], oak.written.months[3]],
      ['.label.swatch', 1, oak.written.plants[2], 'Умерено'],
      ['.cell', 7, oak.written.plants[2], oak.written.cells[7]],
      // The words follow a new choice.
      ['[role="option"]', 9, expectedWords(9, date).written.plants[9], expectedWords(9, date).written.cells[7]],
    ];
    if (!touch) steps.push(['.today', 0, expectedWords(9, date).written.plants[9], oak.written.today]);
    for (const [selector, index, season, pointed] of steps) {
      await press(selector, index);
      seen = await wordsInSight(page);
      equal([seen.season, seen.pointed], [season, pointed], `${at}: the words after ${selector} ${index}`);
    }
    check(seen.top >= seen.windowBottom - 0.5 || touch, `${at}: the words stand under the window (${seen.top} < ${seen.windowBottom})`);
    check(seen.top >= seen.targetsBottom - 0.5, `${at}: the words stand below every target, so that a change moves none`);
    await page.close();
  }
  await browser.close();
}

// On a phone the lines under the window wrap, and a written date wraps whole: no line ends
// between a day and its month, nor just before a spaced dash. Each plant's season, and then a
// header's plants, at the narrowest widths the page is made for.
async function datesKeptWhole(name, server) {
  const browser = await launch(name);
  let wrapped = 0;
  for (const width of [320, 360]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height: 640, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await page.goto(server.url);
    await page.waitForSelector('html.ready');
    const tap = async (selector, index) => {
      const { x, y } = await centreOf(page, selector, index);
      await page.touchscreen.tap(x, y);
    };
    for (let row = 0; row < 10; ++row) {
      await tap('[role="option"]', row);
      await tap('.label.half', 9);
      const seen = await page.evaluate(() =>
        ['.season', '.pointed'].map((selector) => {
          const e = document.querySelector(`.words ${selector}`);
          const text = e.firstChild;
          const broken = [];
          for (const m of text.data.matchAll(/[0-9/][\u00A0 ]\p{L}|[\u00A0 ]–/gu)) {
            const range = document.createRange();
            range.setStart(text, m.index);
            range.setEnd(text, m.index + m[0].length);
            const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
            if (tops.size > 1) broken.push(text.data.slice(Math.max(0, m.index - 12), m.index + 12));
          }
          const line = parseFloat(getComputedStyle(e).lineHeight) || parseFloat(getComputedStyle(e).fontSize) * 1.2;
          return { text: text.data, broken, lines: Math.round(e.getBoundingClientRect().height / line) };
        }),
      );
      for (const line of seen) {
        equal(line.broken, [], `${name}, ${width} px, plant ${row}: a date broken over two lines in "${line.text}"`);
        if (line.lines > 1) wrapped += 1;
      }
    }
    await page.close();
  }
  await browser.close();
  check(wrapped > 10, `${name}: the lines under the window wrapped on a phone (${wrapped} times), so that dates could break`);
}

// Each plant's calendar file through the page's link, at desktop width and on a phone.
async function calendarLinks(name, server) {
  const browser = await launch(name);
  for (const [label, width, height, touch] of [['desktop', 1024, 768, false], ['phone', 360, 640, true]]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
    await page.goto(server.url);
    await page.waitForSelector('html.ready');
    checkCalendarLinks(await page.evaluate(calendarLinksInPage), site, `${name}, ${label}`);
    await page.close();
  }
  await browser.close();
}

async function axe(page, label) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(async () => {
    // eslint-disable-next-line no-undef
    const r = await axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } });
    return {
      violations: r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).slice(0, 5).join(', ')}`),
      passes: r.passes.length,
    };
  });
  equal(result.violations, [], `axe, ${label}`);
  check(result.passes > 10, `axe, ${label}: it ran its rules (${result.passes} passed)`);
}

// Chromium takes every media feature over CDP, forced colours included, which Puppeteer's own
// call does not pass on. Firefox is started in the scheme instead, by its preferences.
async function emulate(page, features) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', { features });
}
const firefoxPrefs = {
  light: { 'layout.css.prefers-color-scheme.content-override': 1 },
  dark: { 'layout.css.prefers-color-scheme.content-override': 0 },
  // High contrast as Windows users meet it: the browser's own colours over every page's.
  forced: { 'browser.display.document_color_use': 2, 'layout.css.prefers-color-scheme.content-override': 0 },
};

const settings = [
  ['light', 1024, 768, 'light'],
  ['dark', 1024, 768, 'dark'],
  ['phone 360', 360, 640, 'light'],
  ['phone 320', 320, 640, 'dark'],
  ['forced colours', 1024, 768, 'forced'],
  ['forced colours, phone', 360, 640, 'forced'],
];
const features = {
  light: [{ name: 'prefers-color-scheme', value: 'light' }],
  dark: [{ name: 'prefers-color-scheme', value: 'dark' }],
  forced: [{ name: 'forced-colors', value: 'active' }, { name: 'prefers-color-scheme', value: 'dark' }],
};

async function axeIn(name, server) {
  const browsers = {};
  for (const [label, width, height, scheme] of settings) {
    const key = name === 'chromium' ? 'all' : scheme;
    browsers[key] ??= await launch(name, { firefoxPrefs: firefoxPrefs[scheme] });
    const { page, messages } = await openPage(browsers[key], `${server.url}#%D0%94%D1%8A%D0%B1`, {
      width,
      height,
      beforeLoad: name === 'chromium' ? (p) => emulate(p, features[scheme]) : undefined,
    });
    await axe(page, `${name}, ${label}`);
    // The schemes reach the page: its own parts follow, the calendar's colours stay.
    const looks = await page.evaluate(() => ({
      dark: matchMedia('(prefers-color-scheme: dark)').matches,
      forced: matchMedia('(forced-colors: active)').matches,
      cell: getComputedStyle(document.querySelectorAll('.cell')[6]).backgroundColor,
      list: getComputedStyle(document.querySelector('[role="listbox"]')).backgroundColor,
    }));
    // (Under forced colours the scheme follows the forced ground, which the browser chooses.)
    if (scheme !== 'forced') equal(looks.dark, scheme === 'dark', `${name}, ${label}: the colour scheme reaches the page`);
    equal(looks.forced, scheme === 'forced', `${name}, ${label}: forced colours reach the page`);
    equal(looks.cell, 'rgb(255, 0, 255)', `${name}, ${label}: oak's cell keeps its colour`);
    if (scheme === 'dark') check(looks.list !== 'rgb(255, 255, 255)', `${name}, ${label}: the list is dark (${looks.list})`);
    equal(messages, [], `${name}, ${label}: console`);
    await page.close();
  }
  for (const browser of Object.values(browsers)) await browser.close();
}

runTest('web accessibility', 400, async () => {
  const server = await serveForTest(site);
  const browsers = browsersToTry();
  if (browsers.includes('chromium')) await treeInChromium(server);
  for (const name of browsers) await wordsForAFinger(name, server);
  for (const name of browsers) await datesKeptWhole(name, server);
  for (const name of browsers) await calendarLinks(name, server);
  for (const name of browsers) await axeIn(name, server);
});
