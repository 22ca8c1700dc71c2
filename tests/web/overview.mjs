// The overview of every plant and my plants, in Chromium and Firefox: every cell's colour (on
// screen and as styled), sign and words, every header's, and the legend, held against the
// core's own facts (tests/tools/overview_facts); the words under the table after each tap; its
// address (a link with a set, Back, a bookmark, fragments that are not its own); the overview
// opened offline after the first visit; targets and sideways scrolling from 320 to 1280 pixels
// in both orientations by touch; my plants chosen by touch, mouse and keys; and axe-core.
//   node overview.mjs SITE_FOLDER [BROWSER]      (POLLEN_OVERVIEW_FACTS: the facts tool)
import {
  browsersToTry, cellCornersInPage, check, checkOverview, checkScrollSigns, clockAt, equal, launch, openPage,
  overviewFacts, overviewInPage, overviewPartCentreInPage, overviewPointedInPage, pixel, runTest, savedByClick,
  screenshot, scrollSignsInPage, serveForTest, setOfRows, siteFolder, todayInSightInPage, todayLineOf,
} from './lib.js';

import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const site = siteFolder();
const day = [2026, 4, 20];
const birch = 1;
const oak = 2;
const grasses = 4;
const amaranth = 8;
const ash = 9;
const coarsePointer = { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 };

async function openAt(browser, url, options = {}) {
  try {
    return await openOnce(browser, url, options);
  } catch (error) {
    // Firefox's WebDriver BiDi now and then refuses a new tab just after one was closed, the
    // closed one's context being discarded meanwhile ("no such frame"): once more, then.
    if (!/no such frame|DiscardedBrowsingContext/.test(String(error?.message))) throw error;
    console.log(`note: a new tab refused (${String(error.message).split('\n')[0]}); once more`);
    return openOnce(browser, url, options);
  }
}
async function openOnce(browser, url, { width = 1280, height = 800, touch = false, scheme = 'light' } = {}) {
  return openPage(browser, url, {
    width,
    height,
    beforeLoad: async (page) => {
      await clockAt(...day)(page);
      if (touch) await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
      // Firefox is started in its scheme instead, by its preferences.
      if ((await browser.version()).includes('Chrome'))
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    },
  });
}

// The colour on screen just inside each shown cell's top-left corner, clear of its sign.
async function cellPixels(page) {
  const places = await page.evaluate(cellCornersInPage);
  const shot = await screenshot(page);
  return places.map((row) => row.map(([x, y]) => pixel(shot, x, y)));
}

// The two pixels just right of the names column in each shown row, near its top.
async function seamPixels(page) {
  const places = await page.evaluate(() => [...document.querySelectorAll('#overview .chart tbody tr')]
    .filter((tr) => !tr.hidden)
    .map((tr) => {
      const edge = tr.querySelector('th').getBoundingClientRect().right;
      const y = tr.querySelector('td').getBoundingClientRect().top + 4;
      return [[Math.floor(edge) + 0.5, y], [Math.floor(edge) + 1.5, y]];
    }));
  const shot = await screenshot(page);
  return places.map((row) => row.map(([x, y]) => pixel(shot, x, y)));
}

const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

const schemePrefs = {
  light: { 'layout.css.prefers-color-scheme.content-override': 1 },
  dark: { 'layout.css.prefers-color-scheme.content-override': 0 },
};
// Firefox in each scheme, started once: the light one is the test's own browser.
const schemeBrowsers = {};
async function inScheme(name, browser, scheme) {
  if (name !== 'firefox' || scheme === 'light') return browser;
  schemeBrowsers[scheme] ??= await launch(name, { firefoxPrefs: schemePrefs[scheme] });
  return schemeBrowsers[scheme];
}

async function painting(name, main, server) {
  const cases = [[[], false], [[birch, oak], false], [[birch, oak], true], [[grasses, amaranth, ash], true]];
  for (const scheme of ['light', 'dark']) {
    const browser = await inScheme(name, main, scheme);
    const dark = await (async () => {
      const { page } = await openAt(browser, server.url, { scheme });
      const matches = await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches);
      await page.close();
      return matches;
    })();
    equal(dark, scheme === 'dark', `${name}: the ${scheme} scheme reaches the page`);
    for (const [rows, only] of cases) {
      const facts = overviewFacts(setOfRows(rows), only, day);
      const { page, messages } = await openAt(browser, `${server.url}#${facts.fragment}`, { scheme });
      const label = `${name}, ${scheme}, #${facts.fragment}`;
      await settle(page);
      checkOverview(await page.evaluate(overviewInPage), facts, label, await cellPixels(page));
      // No seam of the page's ground between the names and the first half-month: the two pixels
      // after the names column are the first cell's edge (the signs' ink) or its colour.
      const stray = (await seamPixels(page)).flatMap((row, n) => row
        .filter((p) => ![facts.signInk, facts.rows[n].cells[0].colour].includes(p)).map((p) => `${facts.rows[n].name}: ${p}`));
      equal(stray, [], `${label}: the pixels between the names and January`);
      equal((await page.evaluate(overviewInPage)).rows.map((r) => r.checked),
        facts.rows.map((r) => (r.row >= 0 ? rows.includes(r.row) : null)), `${label}: the checkboxes`);
      equal(messages, [], `${label}: console`);
      await page.close();
    }
  }
}

// What Chromium gives assistive technology of the overview: each cell named by its spoken
// words, each header by its own, each plant's checkbox by the plant's name with its state.
async function treeInChromium(browser, server) {
  const facts = overviewFacts(setOfRows([birch, ash]), false, day);
  const { page, messages } = await openAt(browser, `${server.url}#${facts.fragment}`);
  const session = await page.createCDPSession();
  await session.send('Accessibility.enable');
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const shown = nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role?.value, name: n.name?.value ?? '',
    checked: n.properties?.find((p) => p.name === 'checked')?.value?.value ?? null,
  }));
  const of = (role) => shown.filter((n) => n.role === role);
  // (The corners over the names and under them are empty cells, for the layout.)
  equal(of('cell').map((n) => n.name).filter(Boolean), facts.rows.flatMap((r) => r.cells.map((c) => c.spoken)), 'chromium: the cells as spoken');
  equal(of('columnheader').map((n) => n.name), [...facts.months, ...facts.halves].map((h) => h.words.name), 'chromium: the column headers as spoken');
  equal(of('rowheader').length, facts.rows.length, 'chromium: a row header for each row');
  equal(of('checkbox').map((n) => [n.name, n.checked]),
    [[facts.captions.onlyMine, 'false'], ...facts.rows.filter((r) => r.row >= 0).map((r) => [r.name, [birch, ash].includes(r.row) ? 'true' : 'false'])],
    'chromium: the checkboxes, named by their plants, with their states');
  equal(messages, [], 'chromium: console, the tree');
  await page.close();
}

// A tap on each header and on cells of every row shows its written words under the table.
async function tapWords(name, browser, server) {
  const facts = overviewFacts(setOfRows([birch, grasses]), false, day);
  const { page, messages } = await openAt(browser, `${server.url}#${facts.fragment}`, { width: 360, height: 740, touch: true });
  const tapOn = async (selector, n) => {
    const { x, y } = await page.evaluate(overviewPartCentreInPage, selector, n);
    await page.touchscreen.tap(x, y);
    return page.evaluate(overviewPointedInPage);
  };
  for (let m = 0; m < facts.months.length; ++m)
    equal(await tapOn('#overview th.month-head', m), facts.months[m].words.written, `${name}: month header ${m} tapped`);
  for (let p = 0; p < facts.halves.length; ++p)
    equal(await tapOn('#overview th.half-head', p), facts.halves[p].words.written, `${name}: half-month header ${p} tapped`);
  for (let n = 0; n < facts.rows.length; ++n) {
    for (const period of [0, 6, 7, 13, 23]) {
      const words = await tapOn(`#overview .chart tbody tr:nth-child(${n + 1}) td`, period);
      equal(words, facts.rows[n].cells[period].written, `${name}: ${facts.rows[n].name}, half-month ${period} tapped`);
    }
  }
  // The row of my plants' header has no checkbox: its tap shows its words, which name them.
  const mine = facts.rows.length - 1;
  equal(await tapOn('#overview .chart tbody tr.mine-row th', 0), facts.rows[mine].header.written, `${name}: my plants' header tapped`);
  equal(await tapOn('#overview tfoot td.is-today', 0), facts.today.written, `${name}: today's mark tapped`);
  equal(messages, [], `${name}: console while tapping`);
  await page.close();
}

async function address(name, browser, server) {
  const none = overviewFacts(0, false, day);
  const { page, messages } = await openAt(browser, server.url + encodeURI('#Дъб'));
  // No set kept from before: the earlier parts of the test chose some.
  await page.evaluate(() => localStorage.clear());
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('html.ready');
  const before = await page.evaluate(() => history.length);
  // One click from the calendar.
  await page.click('.to-overview');
  let seen = await page.evaluate(overviewInPage);
  equal([seen.hash, seen.focus], [`#${none.fragment}`, 'overview-title'], `${name}: the overview from the calendar, its heading focused`);
  checkOverview(seen, none, `${name}, from the calendar`);
  equal(await page.evaluate(() => history.length), before + 1, `${name}: the overview is a new entry in the history`);
  // Choosing plants changes the address, not the history.
  await page.click(`#overview .mine-choice[value="${oak}"]`);
  await page.click(`#overview .mine-choice[value="${birch}"]`);
  const chosen = overviewFacts(setOfRows([birch, oak]), false, day);
  seen = await page.evaluate(overviewInPage);
  equal(seen.hash, `#${chosen.fragment}`, `${name}: the address keeps the set`);
  checkOverview(seen, chosen, `${name}, two plants chosen`);
  equal(await page.evaluate(() => history.length), before + 1, `${name}: choosing adds no entry to the history`);
  // Back returns to the calendar as it was; Forward to the overview with the set.
  await page.goBack();
  seen = await page.evaluate(overviewInPage);
  equal([seen.shown, seen.calendarShown, decodeURI(seen.hash)], [false, true, '#Дъб'], `${name}: Back returns to the calendar`);
  equal(await page.evaluate(() => document.querySelector('[aria-selected="true"]')?.textContent), 'Дъб', `${name}: oak still chosen`);
  await page.goForward();
  checkOverview(await page.evaluate(overviewInPage), chosen, `${name}, Forward`);
  // The overview's own link to the calendar goes back the same way.
  await page.click('#overview .to-calendar');
  await page.waitForFunction(() => !document.getElementById('window').hidden);
  equal(decodeURI(await page.evaluate(() => location.hash)), '#Дъб', `${name}: the calendar link goes back`);
  equal(messages, [], `${name}: console, the address`);
  await page.close();

  // A shared link or a bookmark opens the overview with its set; so does opening it again.
  const only = overviewFacts(setOfRows([birch, ash]), true, day);
  const { page: linked, messages: linkedMessages } = await openAt(browser, `${server.url}#${only.fragment}`);
  checkOverview(await linked.evaluate(overviewInPage), only, `${name}, a link with a set`);
  await linked.reload({ waitUntil: 'load' });
  await linked.waitForSelector('html.ready');
  checkOverview(await linked.evaluate(overviewInPage), only, `${name}, the link opened again`);
  equal((await linked.evaluate(overviewInPage)).onlyMine, true, `${name}: only my plants, as the link says`);
  // A link to the overview from the plain page: that page had no calendar entry of the
  // overview's own before it, so its calendar link opens the calendar anew.
  await linked.click('#overview .to-calendar');
  await linked.waitForFunction(() => !document.getElementById('window').hidden);
  equal(await linked.evaluate(() => location.href.endsWith('/#')), true, `${name}: the calendar from a link to the overview`);
  equal(linkedMessages, [], `${name}: console, a link with a set`);
  await linked.close();

  // Fragments that are not the overview's open the calendar, silently.
  for (const fragment of ['#overview=dab,dab', '#overview=nothing', '#overview;only', '#overviewx', '#overviewXdab', '#overview=dab;only;only']) {
    const { page: other, messages: otherMessages } = await openAt(browser, server.url + fragment);
    const s = await other.evaluate(overviewInPage);
    equal([s.shown, s.calendarShown], [false, true], `${name}: ${fragment} opens the calendar`);
    equal(otherMessages, [], `${name}: console for ${fragment}`);
    await other.close();
  }
}

// Today's half-month and the month before it in sight beside the plants' names, the chart
// scrolled as it opens where it must: the half-months from the first of the month before to
// today's, by their headers' places in the chart's visible part.
// The controls under `scope` smaller than a finger's 44 x 44 pixels: links, buttons, and
// checkboxes by their labels, which take the tap for them.
const smallControlsInPage = (scope) => [...document.querySelectorAll(`${scope} a, ${scope} button, ${scope} label, ${scope} input`)]
  .filter((e) => e.getClientRects().length > 0 && !(e.localName === 'input' && e.closest('label')))
  .map((e) => [e, e.getBoundingClientRect()])
  .filter(([, r]) => r.width < 44 || r.height < 44)
  .map(([e, r]) => `${e.localName}.${e.className} ${e.textContent.trim().slice(0, 20)} ${Math.round(r.width)}x${Math.round(r.height)}`);
async function opensAtToday(name, server) {
  const fingers = await launch(name, { firefoxPrefs: name === 'firefox' ? coarsePointer : {} });
  const august = [2026, 8, 20]; // the second half of August, period 15; July is 12 and 13
  for (const [width, height] of [[320, 568], [360, 740], [390, 844]]) {
    const at = `${name}, 20 August at ${width} x ${height}`;
    const { page, messages } = await openPage(fingers, `${server.url}#${encodeURIComponent('Дъб')}`, {
      width, height,
      beforeLoad: async (p) => {
        await clockAt(...august)(p);
        await p.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
      },
    });
    equal(await page.evaluate(smallControlsInPage, '#window .words'), [], `${at}: the calendar's controls a finger's size`);
    await page.click('.to-overview');
    await page.waitForSelector('#overview:not([hidden])');
    check(await page.evaluate(todayInSightInPage, 12, 15), `${at}: July and today's half-month in sight as the overview opens`);
    checkScrollSigns(await page.evaluate(scrollSignsInPage), { before: true, after: true }, `${at}, at today`);
    checkScrollSigns(await page.evaluate(scrollSignsInPage, 'end'), { before: true, after: false }, `${at}, at the end`);
    checkScrollSigns(await page.evaluate(scrollSignsInPage, 'start'), { before: false, after: true }, `${at}, at the start`);
    equal(await page.evaluate(smallControlsInPage, '#overview'), [], `${at}: the overview's controls a finger's size`);
    // Scrolled away, to the calendar and back by Back and Forward: at today again.
    await page.evaluate(() => { document.querySelector('#overview .chart-area').scrollLeft = 0; });
    await page.click('#overview .to-calendar');
    await page.waitForSelector('#window:not([hidden])');
    await page.evaluate(() => history.forward());
    await page.waitForSelector('#overview:not([hidden])');
    check(await page.evaluate(todayInSightInPage, 12, 15), `${at}: today in sight after Forward`);
    // The phone turned on its side.
    await page.evaluate(() => { document.querySelector('#overview .chart-area').scrollLeft = 0; });
    await page.setViewport({ width: height, height: width, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    let turned = false;
    for (const end = Date.now() + 10000; !turned && Date.now() < end;) {
      turned = await page.evaluate(todayInSightInPage, 12, 15);
      if (!turned) await new Promise((r) => setTimeout(r, 100));
    }
    check(turned, `${at}: today in sight with the phone turned`);
    equal(await page.evaluate(smallControlsInPage, '#overview'), [], `${at}, turned: the overview's controls a finger's size`);
    equal(messages, [], `${at}: console`);
    await page.close();
  }
  await fingers.close();
}

// Touch targets, sideways scrolling and the plants' names in sight, by touch.
async function screens(name, server) {
  const fingers = await launch(name, { firefoxPrefs: name === 'firefox' ? coarsePointer : {} });
  const facts = overviewFacts(setOfRows([birch, oak]), false, day);
  for (const [w, h] of [[320, 568], [360, 740], [1280, 800]]) {
    for (const [width, height] of [[w, h], [h, w]]) {
      const { page, messages } = await openAt(fingers, `${server.url}#${facts.fragment}`, { width, height, touch: true });
      const at = `${name}, ${width} x ${height} by touch`;
      equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true, `${at}: a coarse pointer`);
      const signs = await page.evaluate(scrollSignsInPage);
      checkScrollSigns(signs, { before: signs.moreBefore, after: signs.moreAfter }, at);
      if (width >= 1280) equal([signs.moreBefore, signs.moreAfter], [false, false], `${at}: the whole chart in sight`);
      const fit = await page.evaluate((least) => {
        const area = document.getElementById('overview');
        const chart = area.querySelector('.chart-area');
        const targets = [...area.querySelectorAll('a, button, input, label, .chart th, .chart tbody td')]
          .filter((e) => e.getClientRects().length > 0);
        const small = targets.filter((e) => {
          const r = e.getBoundingClientRect();
          return r.width < least || r.height < least;
        }).map((e) => `${e.localName}.${e.className} ${e.textContent.slice(0, 20)} ${Math.round(e.getBoundingClientRect().width)}x${Math.round(e.getBoundingClientRect().height)}`);
        const outside = [...area.children].filter((e) => e !== chart).filter((e) => {
          const r = e.getBoundingClientRect();
          return r.left < -0.5 || r.right > innerWidth + 0.5;
        }).map((e) => e.className);
        const scrolls = chart.scrollWidth > chart.clientWidth + 1;
        // As it opens: today (16-30 April, period 7) and March beside the names.
        const names = area.querySelector('.chart tbody th').getBoundingClientRect();
        const todayInSight = [...area.querySelectorAll('th.half-head')].slice(4, 8).every((th) => {
          const r = th.getBoundingClientRect();
          return r.left >= names.right - 1 && r.right <= chart.getBoundingClientRect().right + 1;
        });
        chart.scrollLeft = chart.scrollWidth;
        const name = area.querySelector('.chart tbody th').getBoundingClientRect();
        const box = chart.getBoundingClientRect();
        return {
          sideways: document.documentElement.scrollWidth > innerWidth,
          small,
          outside,
          scrolls,
          count: targets.length,
          todayInSight,
          nameInSight: Math.abs(name.left - box.left) < 1 && name.right <= box.right,
        };
      }, facts.screen.leastTarget);
      equal(fit.sideways, false, `${at}: the page does not scroll sideways`);
      equal(fit.small, [], `${at}: every target ${facts.screen.leastTarget} x ${facts.screen.leastTarget} or more`);
      equal(fit.outside, [], `${at}: every part but the chart within the screen`);
      check(fit.count > 300, `${at}: the targets were found (${fit.count})`);
      equal(fit.scrolls, width < facts.screen.nameWidth + 24 * facts.screen.narrowestCell + 16,
        `${at}: the chart scrolls by itself only where it must`);
      check(fit.nameInSight, `${at}: the plants' names stay in sight with the chart scrolled`);
      check(fit.todayInSight, `${at}: March and today's half-month in sight as the overview opens`);
      equal(messages, [], `${at}: console`);
      await page.close();
    }
  }
  await fingers.close();
}

// The device keeps no set of plants: as on a first visit.
async function keepNoSet(browser, server) {
  const { page } = await openAt(browser, server.url);
  await page.evaluate(() => localStorage.clear());
  await page.close();
}

async function myPlants(name, browser, server) {
  // A bare overview link shows the set the device keeps: none, here.
  await keepNoSet(browser, server);
  const { page, messages } = await openAt(browser, `${server.url}#overview`, { width: 360, height: 740, touch: true });
  const tap = async (selector) => {
    const { x, y } = await page.evaluate(overviewPartCentreInPage, selector, 0);
    await page.touchscreen.tap(x, y);
  };
  // By touch: on the checkbox, and on the plant's name beside it.
  await tap(`#overview .mine-choice[value="${birch}"]`);
  await tap(`#overview .chart tbody tr[data-row="${grasses}"] th label span`);
  let facts = overviewFacts(setOfRows([birch, grasses]), false, day);
  checkOverview(await page.evaluate(overviewInPage), facts, `${name}, by touch`);
  await tap('#only-mine');
  facts = overviewFacts(setOfRows([birch, grasses]), true, day);
  checkOverview(await page.evaluate(overviewInPage), facts, `${name}, only mine by touch`);
  await tap('#only-mine');

  // By keys: Tab reaches the checkboxes, Space ticks and unticks.
  await page.focus(`#overview .mine-choice[value="${grasses}"]`);
  await page.keyboard.press(' ');
  await page.keyboard.press('Tab');
  equal(await page.evaluate(() => document.activeElement.value), String(grasses + 1), `${name}: Tab goes to the next plant`);
  await page.keyboard.press(' ');
  facts = overviewFacts(setOfRows([birch, grasses + 1]), false, day);
  checkOverview(await page.evaluate(overviewInPage), facts, `${name}, by keys`);
  // The states a screen reader hears: each checkbox's checked state, named by its plant.
  const states = await page.evaluate(() => [...document.querySelectorAll('#overview .mine-choice')]
    .map((c) => [c.labels[0].textContent, c.checked, c.matches(':checked')]));
  equal(states.filter(([, on]) => on).map(([n]) => n), [facts.rows[birch].name, facts.rows[grasses + 1].name], `${name}: the checked plants`);
  await myPlantsFile(name, page, [birch, grasses + 1]);
  // The set stays on this device for the next visit, and nowhere else: the address and the
  // page's own storage.
  const kept = await page.evaluate(() => Object.values(localStorage));
  equal(kept, [facts.fragment], `${name}: the set kept on the device`);
  const { page: again, messages: againMessages } = await openAt(browser, server.url, { width: 360, height: 740, touch: true });
  await again.click('.to-overview');
  checkOverview(await again.evaluate(overviewInPage), facts, `${name}, the next visit`);
  equal(againMessages, [], `${name}: console, the next visit`);
  await again.close();

  // One action clears the set, by Enter and by a click.
  await page.focus('#overview .clear-mine');
  await page.keyboard.press('Enter');
  const cleared = overviewFacts(0, false, day);
  let seen = await page.evaluate(overviewInPage);
  checkOverview(seen, cleared, `${name}, cleared by Enter`);
  equal([seen.hint, seen.hash], [true, `#${cleared.fragment}`], `${name}: cleared: the hint, the address`);
  await page.mouse.click(...(await page.evaluate(() => {
    const box = document.querySelector('#overview .mine-choice[value="9"]');
    box.scrollIntoView({ block: 'center' }); // the last row, below a phone's screen with a finger's rows
    const r = box.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  })));
  checkOverview(await page.evaluate(overviewInPage), overviewFacts(setOfRows([ash]), false, day), `${name}, by the mouse`);
  await page.click('#overview .clear-mine');
  seen = await page.evaluate(overviewInPage);
  checkOverview(seen, cleared, `${name}, cleared by a click`);
  equal(messages, [], `${name}: console, my plants`);
  await page.close();
}

// What is in the air today, in a line above the chart, by the written calendar: my plants
// active in today's half-month (every plant for none), the strongest first, then in the list's
// order; in sight at a phone's width and a desktop's, without a tap.
async function todayLine(name, browser, server) {
  for (const [rows, width, height] of [[[], 1280, 800], [[birch, grasses], 320, 568], [[amaranth], 390, 844]]) {
    const facts = overviewFacts(setOfRows(rows), false, day);
    if (rows.length === 0) await keepNoSet(browser, server);
    const { page, messages } = await openAt(browser, `${server.url}#${facts.fragment}`, { width, height, touch: width < 400 });
    const seen = await page.evaluate(() => {
      const line = document.querySelector('#overview .overview-now');
      const r = line.getBoundingClientRect();
      const chart = document.querySelector('#overview .chart').getBoundingClientRect();
      return {
        written: line.querySelector('.written').textContent,
        hidden: line.querySelector('.written').getAttribute('aria-hidden'),
        inSight: r.height > 0 && r.top >= 0 && r.bottom <= Math.min(innerHeight, chart.top + 1),
      };
    });
    const label = `${name}, today's line, ${rows.length} plants at ${width} px`;
    equal(seen, { written: todayLineOf(rows, day), hidden: 'true', inSight: true }, label);
    equal(messages, [], `${label}: console`);
    await page.close();
  }
}

// A shared link as chat programs write it, the focus when a row hides under the user's hand,
// and a cleared set brought back.
async function linksFocusAndUndo(name, browser, server) {
  for (const [fragment, only] of [['overview=brezovi%2Czhitni', false], ['overview=brezovi%2Czhitni%3Bonly', true]]) {
    const { page, messages } = await openAt(browser, `${server.url}#${fragment}`, { width: 360, height: 740 });
    checkOverview(await page.evaluate(overviewInPage), overviewFacts(setOfRows([birch, grasses]), only, day), `${name}, #${fragment}`);
    equal(messages, [], `${name}, #${fragment}: console`);
    await page.close();
  }
  const facts = overviewFacts(setOfRows([birch, grasses, ash]), true, day);
  const { page, messages } = await openAt(browser, `${server.url}#${facts.fragment}`, { width: 360, height: 740 });
  const focused = () => page.evaluate(() => (document.activeElement.id || document.activeElement.value));
  // Birch unticked: its row goes, the focus to the next row's choice, grasses'.
  await page.focus(`#overview .mine-choice[value="${birch}"]`);
  await page.keyboard.press(' ');
  equal(await focused(), String(grasses), `${name}: the focus after a row hid, on the next row's choice`);
  checkOverview(await page.evaluate(overviewInPage), overviewFacts(setOfRows([grasses, ash]), true, day), `${name}, birch unticked`);
  // Ash, the last row, unticked: no row follows, the focus to "only mine".
  await page.focus(`#overview .mine-choice[value="${ash}"]`);
  await page.keyboard.press(' ');
  equal(await focused(), 'only-mine', `${name}: the focus after the last row hid`);
  // Cleared, then brought back by "Връщане", which goes with the next change.
  await page.click('#overview .clear-mine');
  checkOverview(await page.evaluate(overviewInPage), overviewFacts(0, false, day), `${name}, cleared`);
  const undo = await page.$eval('#overview .undo-clear', (b) => [b.hidden, b.textContent]);
  equal(undo, [false, 'Връщане'], `${name}: clearing can be undone`);
  await page.click('#overview .undo-clear');
  const back = overviewFacts(setOfRows([grasses]), true, day);
  const seen = await page.evaluate(overviewInPage);
  checkOverview(seen, back, `${name}, brought back`);
  equal([seen.hash, await focused(), await page.$eval('#overview .undo-clear', (b) => b.hidden)],
    [`#${back.fragment}`, '', true], `${name}: brought back: the address, the focus on the clear button, no undo left`);
  equal(await page.evaluate(() => document.activeElement.className), 'clear-mine', `${name}: the focus on the clear button`);
  equal(messages, [], `${name}: console, links, focus and undo`);
  await page.close();
}

// A shared link shows its set and leaves the device's alone, until the user changes the set
// shown or keeps the link's; the heading, the tab's title and the print button say what is
// shown; the links are named for where they go. The words are the ones the users were promised.
async function sharedLinks(name, browser, server) {
  const keptOnDevice = (page) => page.evaluate(() => Object.values(localStorage));
  const seen = (page) => page.evaluate(() => ({
    heading: document.getElementById('overview-title').textContent,
    title: document.title,
    print: document.querySelector('#overview .overview-print').getAttribute('aria-label'),
    keep: document.querySelector('#overview .keep-mine').hidden ? null : document.querySelector('#overview .keep-mine').textContent,
    back: document.querySelector('#overview .to-calendar').textContent,
    hash: location.hash,
  }));
  await keepNoSet(browser, server);
  const all = { heading: 'Всички растения', title: 'Календар за полени\u00A0– Всички растения', print: 'Печат на всички растения' };
  const mine = { heading: 'Моите растения', title: 'Календар за полени\u00A0– Моите растения', print: 'Печат на моите растения' };
  const back = 'Календар за едно растение';
  const keep = 'Запазване като мои растения';

  // A friend's link: its set shown, the device's kept set (none) untouched.
  let { page, messages } = await openAt(browser, `${server.url}#overview=brezovi,zhitni;only`);
  checkOverview(await page.evaluate(overviewInPage), overviewFacts(setOfRows([birch, grasses]), true, day), `${name}, a shared link`);
  equal(await seen(page), { ...mine, keep, back, hash: '#overview=brezovi,zhitni;only' }, `${name}: a shared link, only its plants`);
  equal(await keptOnDevice(page), [], `${name}: a shared link keeps nothing on the device`);
  // "Only mine" off: all ten rows, the heading and title say so; a change of the set shown is
  // the user's, and is kept.
  await page.click('#only-mine');
  equal(await seen(page), { ...all, keep: null, back, hash: '#overview=brezovi,zhitni' }, `${name}: the shared set, every plant shown`);
  equal(await keptOnDevice(page), ['overview=brezovi,zhitni'], `${name}: a change of the set shown is kept`);
  equal(messages, [], `${name}: console, a shared link`);
  await page.close();

  // Another link: shown, and kept only when asked.
  ({ page, messages } = await openAt(browser, `${server.url}#overview=dab,pelin`));
  equal((await seen(page)).keep, keep, `${name}: another link offers to keep its set`);
  equal(await keptOnDevice(page), ['overview=brezovi,zhitni'], `${name}: another link leaves the kept set alone`);
  await page.close();
  // A bare link to the overview shows the set the device keeps.
  ({ page, messages } = await openAt(browser, `${server.url}#overview`));
  checkOverview(await page.evaluate(overviewInPage), overviewFacts(setOfRows([birch, grasses]), false, day), `${name}, a bare link`);
  equal((await seen(page)).keep, null, `${name}: a bare link shows the kept set, with nothing to keep`);
  await page.close();
  // Kept when asked: the button goes, and the focus stays in the actions.
  ({ page, messages } = await openAt(browser, `${server.url}#overview=dab,pelin`));
  await page.click('#overview .keep-mine');
  equal(await keptOnDevice(page), ['overview=dab,pelin'], `${name}: the link's set kept when asked`);
  equal([(await seen(page)).keep, await page.evaluate(() => document.activeElement.className)], [null, 'clear-mine'],
    `${name}: kept: the button gone, the focus beside it`);
  equal(messages, [], `${name}: console, keeping a link's set`);
  await page.close();

  // The calendar's links and print button for the plant on its screen.
  ({ page, messages } = await openAt(browser, `${server.url}#${encodeURIComponent('Дъб')}`));
  const calendar = await page.evaluate(() => ({
    file: document.querySelector('.words .add-to-calendar').getAttribute('aria-label'),
    print: document.querySelector('.words .print').getAttribute('aria-label'),
  }));
  equal(calendar, { file: 'Добавяне на сезона на Дъб в календара', print: 'Печат на сезона на Дъб' }, `${name}: the calendar's link and print button`);
  equal(messages, [], `${name}: console, the calendar's names`);
  await page.close();
}

// The file of my plants, which the page makes by the core: the link's name and size, and the
// file it gives, as the core writes it for the set with the site's stamp, holding every event of
// each plant's own file under its UID.
async function myPlantsFile(name, page, rows) {
  // The page's own policy lets it fetch nothing but the site: the test reads the file it made
  // as the page hands it to the browser.
  const got = await page.evaluate(async () => {
    const link = document.querySelector('#overview .mine-calendar');
    const r = link.getBoundingClientRect();
    const made = [];
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      made.push(blob);
      return make.call(URL, blob);
    };
    link.addEventListener('click', (event) => event.preventDefault(), { once: true });
    link.click();
    URL.createObjectURL = make;
    return {
      shown: !link.hidden && r.width > 0, text: link.textContent, size: [r.width, r.height], download: link.download,
      created: Number(link.dataset.created), href: link.href.slice(0, 5), type: made[0]?.type, body: await made[0]?.text(),
    };
  });
  const tool = process.env.POLLEN_CALENDAR_FILE;
  check(tool, 'POLLEN_CALENDAR_FILE names no calendar_file tool');
  const stamp = new Date(got.created * 1000).toISOString().replace(/[-:]/g, '').replace(/\.\d+Z$/, 'Z');
  const expected = spawnSync(tool, [rows.join(','), stamp], { encoding: 'utf8' });
  check(expected.status === 0, `calendar_file failed: ${expected.stderr}`);
  check(got.shown && got.size[0] >= 24 && got.size[1] >= 24, `${name}: my plants' calendar link on screen, a target: ${got.size}`);
  equal([got.type, got.href], ['text/calendar', 'blob:'], `${name}: my plants' file's type, made in the page`);
  check(/^[a-z-]+\.ics$/.test(got.download), `${name}: my plants' file's name: ${got.download}`);
  equal(got.body, expected.stdout, `${name}: my plants' file as the core writes it`);
  const uids = (text) => [...text.matchAll(/\r\nUID:([^\r]*)/g)].map((m) => m[1]);
  const own = rows.flatMap((row) => {
    const file = spawnSync(tool, [String(row), stamp], { encoding: 'utf8' });
    return uids(file.stdout);
  });
  check(own.length > 0, `${name}: the plants' own files have events`);
  equal(uids(got.body).sort(), own.sort(), `${name}: my plants' file holds each plant's events under their UIDs`);
  // Chromium saves it where it is told to, as a person's click on the link does.
  if (name === 'chromium') {
    const folder = mkdtempSync(path.join(tmpdir(), 'pollen-download-'));
    try {
      const session = await page.browser().target().createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      const saved = await savedByClick(page, '#overview .mine-calendar', folder, got.download, name);
      equal(saved.toString('utf8'), expected.stdout, `${name}: the saved file of my plants`);
      await session.send('Browser.setDownloadBehavior', { behavior: 'default' });
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }
}

async function axe(name, main, server) {
  for (const [width, height, scheme, rows] of [[1280, 800, 'light', []], [1280, 800, 'dark', [birch, oak]], [360, 740, 'light', [birch, oak]],
    [320, 568, 'dark', [grasses]]]) {
    const facts = overviewFacts(setOfRows(rows), false, day);
    const browser = await inScheme(name, main, scheme);
    const { page, messages } = await openAt(browser, `${server.url}#${facts.fragment}`, { width, height, scheme });
    await page.evaluate(axeSource);
    const result = await page.evaluate(async () => {
      // eslint-disable-next-line no-undef
      const r = await axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } });
      return { violations: r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).slice(0, 5).join(', ')}`), passes: r.passes.length };
    });
    const label = `${name}, axe, ${width} x ${height}, ${scheme}, #${facts.fragment}`;
    equal(result.violations, [], label);
    check(result.passes > 10, `${label}: it ran its rules (${result.passes} passed)`);
    equal(messages, [], `${label}: console`);
    await page.close();
  }
}

// After the first visit, the overview opens with the server gone.
async function offline(name) {
  const server = await serveForTest(site);
  const browser = await launch(name);
  const { page } = await openAt(browser, server.url);
  await page.waitForFunction(async () => navigator.serviceWorker.controller !== null && (await caches.keys()).length > 0,
    { timeout: 30000, polling: 200 });
  // Every file kept: the worker has finished installing before it controls the page.
  await server.close();
  const facts = overviewFacts(setOfRows([oak, ash]), true, day);
  await page.goto(`${server.url}#${facts.fragment}`, { waitUntil: 'load' });
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('html.ready', { timeout: 30000 });
  checkOverview(await page.evaluate(overviewInPage), facts, `${name}, offline`, await cellPixels(page));
  await browser.close();
}

// "Само моите растения" and "Изчистване на избора" ask for a set: with no plant chosen both
// are disabled, as a screen reader says too; the first plant chosen brings them, and clearing
// the set takes them away again.
async function onlyMineNeedsASet(name, browser, server) {
  await keepNoSet(browser, server);
  const { page, messages } = await openAt(browser, `${server.url}#overview`, { width: 360, height: 740, touch: true });
  const state = () => page.evaluate(() => {
    const only = document.getElementById('only-mine');
    const clear = document.querySelector('#overview .clear-mine');
    return { only: [only.matches(':disabled'), only.checked], clear: clear.matches(':disabled'), hash: location.hash };
  });
  const tap = async (selector) => {
    const { x, y } = await page.evaluate(overviewPartCentreInPage, selector, 0);
    await page.touchscreen.tap(x, y);
  };
  equal(await state(), { only: [true, false], clear: true, hash: '#overview' }, `${name}: no plant chosen: both disabled`);
  if (name === 'chromium') {
    const session = await page.createCDPSession();
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    const only = nodes.find((n) => n.role?.value === 'checkbox' && n.name?.value === 'Само моите растения');
    equal(only?.properties?.find((p) => p.name === 'disabled')?.value?.value, true,
      'chromium: "Само моите растения" heard as unavailable with no plant chosen');
  }
  await tap(`#overview .mine-choice[value="${oak}"]`);
  equal(await state(), { only: [false, false], clear: false, hash: '#overview=dab' }, `${name}: oak chosen: both enabled`);
  await tap('#overview label.only-mine');
  equal(await state(), { only: [false, true], clear: false, hash: '#overview=dab;only' }, `${name}: only oak shown`);
  await tap('#overview .clear-mine');
  equal(await state(), { only: [true, false], clear: true, hash: '#overview' }, `${name}: cleared: both disabled again`);
  equal(messages, [], `${name}: console, only mine with no set`);
  await page.close();
}

// The legend's entries stand apart, as on paper: each swatch with its sign, its word a little
// way beside it, the next entry further on, on the same line or below it.
async function legendApart(name, browser, server) {
  for (const [width, height] of [[1280, 800], [320, 568]]) {
    const { page, messages } = await openAt(browser, `${server.url}#overview`, { width, height });
    const entries = await page.evaluate(() => [...document.querySelectorAll('#overview .overview-legend li')].map((li) => {
      const swatch = li.querySelector('.legend-swatch');
      const words = document.createRange();
      words.selectNodeContents(li);
      words.setStartAfter(swatch);
      const [s, w] = [swatch.getBoundingClientRect(), words.getBoundingClientRect()];
      return { swatch: [s.left, s.top, s.right, s.bottom], words: [w.left, w.top, w.right, w.bottom], text: words.toString() };
    }));
    const at = `${name}, the legend at ${width} px`;
    equal(entries.map((e) => e.text), ['Слабо', 'Умерено', 'Силно'], `${at}: its words`);
    entries.forEach((e, k) => {
      check(e.words[0] - e.swatch[2] >= 4, `${at}: "${e.text}" ${e.words[0] - e.swatch[2]} px beside its swatch`);
      const next = entries[k + 1];
      if (!next) return;
      const beside = next.swatch[1] < e.swatch[3];
      check(beside ? next.swatch[0] - e.words[2] >= 12 : next.swatch[1] >= e.swatch[3],
        `${at}: "${next.text}" ${beside ? `${next.swatch[0] - e.words[2]} px after` : 'below'} "${e.text}"`);
    });
    equal(messages, [], `${at}: console`);
    await page.close();
  }
}

runTest('web overview', 580, async () => {
  const server = await serveForTest(site);
  for (const name of browsersToTry()) {
    const browser = await launch(name);
    if (name === 'chromium') await treeInChromium(browser, server);
    await painting(name, browser, server);
    await tapWords(name, browser, server);
    await address(name, browser, server);
    await myPlants(name, browser, server);
    await linksFocusAndUndo(name, browser, server);
    await sharedLinks(name, browser, server);
    await onlyMineNeedsASet(name, browser, server);
    await legendApart(name, browser, server);
    await todayLine(name, browser, server);
    await axe(name, browser, server);
    await browser.close();
    for (const [scheme, other] of Object.entries(schemeBrowsers)) {
      await other.close();
      delete schemeBrowsers[scheme];
    }
    await screens(name, server);
    await opensAtToday(name, server);
    await offline(name);
  }
});
