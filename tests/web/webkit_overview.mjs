// The overview in WebKit, Safari's engine, as WebKitGTK draws it through Debian's
// WebKitWebDriver (webkit_lib.js): every cell's colour on screen, sign and words and every
// header's, held against the core's facts (tests/tools/overview_facts); the words under the
// table after a click on each header and on cells of every row; its address (one click from
// the calendar, Back, Forward, a link with a set opened again, one with its comma and semicolon
// escaped); and the overview opened with
// the server gone. WebKit may log nothing at all.
//   node webkit_overview.mjs SITE_FOLDER      (POLLEN_OVERVIEW_FACTS: the facts tool)
import {
  cellCornersInPage, check, checkOverview, checkScrollSigns, equal, overviewFacts, overviewInPage, overviewPartCentreInPage,
  overviewPointedInPage, pixel, scrollSignsInPage, setOfRows, siteFolder, todayInSightInPage, todayLineOf,
} from './lib.js';
import { periodOfDay } from './written_overview.js';
import { open, runWebKitParts } from './webkit_lib.js';

const site = siteFolder();
const wide = { width: 1280, height: 800 };
const phone = { width: 360, height: 740 };
const birch = 1;
const oak = 2;
const grasses = 4;
const amaranth = 8;
const ash = 9;

// The page's own today, as its clock has it: the facts are for that day.
const todayInPage = (s) => s.execute(() => {
  const d = new Date();
  return [d.getFullYear(), d.getMonth() + 1, d.getDate()];
});

// The colour on screen just inside each shown cell's top-left corner, clear of its sign, once
// a frame has been drawn since the last change.
async function cellPixels(s) {
  const places = await s.execute(cellCornersInPage);
  await s.executeAsync(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const shot = await s.screenshot();
  return places.map((row) => row.map(([x, y]) => pixel(shot, x, y)));
}

const parts = [
  ['painting', async ({ s, url }) => {
    for (const [rows, only] of [[[], false], [[birch, oak], false], [[grasses, amaranth, ash], true]]) {
      const fragment = overviewFacts(setOfRows(rows), only, [2026, 1, 1]).fragment;
      await open(s, `${url}#${fragment}`, wide);
      const facts = overviewFacts(setOfRows(rows), only, await todayInPage(s));
      checkOverview(await s.execute(overviewInPage), facts, `webkit, #${fragment}`, await cellPixels(s));
    }
  }],

  ['words by click', async ({ s, url }) => {
    const fragment = overviewFacts(setOfRows([birch, grasses]), false, [2026, 1, 1]).fragment;
    await open(s, `${url}#${fragment}`, phone);
    const facts = overviewFacts(setOfRows([birch, grasses]), false, await todayInPage(s));
    const clickOn = async (selector, n) => {
      const { x, y } = await s.execute(overviewPartCentreInPage, selector, n);
      await s.click(x, y);
      return s.execute(overviewPointedInPage);
    };
    for (let m = 0; m < facts.months.length; m += 3)
      equal(await clickOn('#overview th.month-head', m), facts.months[m].words.written, `webkit: month header ${m} clicked`);
    for (let p = 0; p < facts.halves.length; p += 5)
      equal(await clickOn('#overview th.half-head', p), facts.halves[p].words.written, `webkit: half-month header ${p} clicked`);
    for (let n = 0; n < facts.rows.length; ++n) {
      for (const period of [0, 7, 13, 23]) {
        const words = await clickOn(`#overview .chart tbody tr:nth-child(${n + 1}) td`, period);
        equal(words, facts.rows[n].cells[period].written, `webkit: ${facts.rows[n].name}, half-month ${period} clicked`);
      }
    }
  }],

  ['address', async ({ s, url }) => {
    await open(s, `${url}#${encodeURIComponent('Дъб')}`, wide);
    // No set kept from before: the earlier parts opened links with sets.
    await s.execute(() => localStorage.clear());
    await s.refresh();
    await s.waitFor(() => document.documentElement.classList.contains('ready'), { what: 'html.ready' });
    await s.clickElement(await s.findElement('.to-overview'));
    const day = await todayInPage(s);
    let seen = await s.execute(overviewInPage);
    const none = overviewFacts(0, false, day);
    equal(seen.hash, `#${none.fragment}`, 'webkit: the overview from the calendar');
    checkOverview(seen, none, 'webkit, from the calendar');
    await s.clickElement(await s.findElement(`#overview .mine-choice[value="${ash}"]`));
    const chosen = overviewFacts(setOfRows([ash]), false, day);
    checkOverview(await s.execute(overviewInPage), chosen, 'webkit, a plant chosen');
    equal(await s.execute(() => location.hash), `#${chosen.fragment}`, 'webkit: the address keeps the set');
    await s.command('POST', '/back', {});
    await s.waitFor(() => !document.getElementById('window').hidden, { what: 'the calendar after Back' });
    seen = await s.execute(overviewInPage);
    equal([seen.shown, decodeURIComponent(seen.hash)], [false, '#Дъб'], 'webkit: Back returns to the calendar');
    await s.command('POST', '/forward', {});
    await s.waitFor(() => !document.getElementById('overview').hidden, { what: 'the overview after Forward' });
    checkOverview(await s.execute(overviewInPage), chosen, 'webkit, Forward');
    // The same link opened again, as a bookmark is.
    const only = overviewFacts(setOfRows([oak, ash]), true, day);
    await open(s, `${url}#${only.fragment}`, wide);
    checkOverview(await s.execute(overviewInPage), only, 'webkit, a link with a set');
    await s.refresh();
    await s.waitFor(() => document.documentElement.classList.contains('ready'), { what: 'html.ready again' });
    checkOverview(await s.execute(overviewInPage), only, 'webkit, the link opened again');
    await open(s, `${url}#overview=dab,dab`, wide);
    seen = await s.execute(overviewInPage);
    equal([seen.shown, seen.calendarShown], [false, true], 'webkit: a fragment not the overview\'s opens the calendar');
  }],

  ['a link as chat programs write it', async ({ s, url }) => {
    await open(s, `${url}#overview=brezovi%2Czhitni%3Bonly`, wide);
    const facts = overviewFacts(setOfRows([birch, grasses]), true, await todayInPage(s));
    checkOverview(await s.execute(overviewInPage), facts, 'webkit, #overview=brezovi%2Czhitni%3Bonly');
    equal(await s.execute(() => document.querySelector('#overview .overview-now .written').textContent),
      todayLineOf([birch, grasses], await todayInPage(s)), 'webkit: the line of today');
  }],

  // On a phone's widths the chart opens at today (the page's own clock), with the month before
  // where there is room, and a sign at each edge with more of the chart beyond it.
  ['at today on a phone', async ({ s, url }) => {
    for (const width of [320, 390]) {
      await open(s, `${url}#overview=brezovi,zhitni`, { width, height: 740 });
      const [, month, dayOfMonth] = await todayInPage(s);
      const period = periodOfDay(month, dayOfMonth);
      const at = `webkit, at ${width} px`;
      check(await s.execute(todayInSightInPage, period, period), `${at}: today's half-month in sight`);
      const signs = await s.execute(scrollSignsInPage);
      check(signs.moreBefore || signs.moreAfter, `${at}: the chart scrolls`);
      checkScrollSigns(signs, { before: signs.moreBefore, after: signs.moreAfter }, `${at}, at today`);
      checkScrollSigns(await s.execute(scrollSignsInPage, 'end'), { before: true, after: false }, `${at}, at the end`);
      checkScrollSigns(await s.execute(scrollSignsInPage, 'start'), { before: false, after: true }, `${at}, at the start`);
    }
  }],

  ['offline', async ({ s, url, server }) => {
    await open(s, url, wide);
    await s.executeAsync(() => navigator.serviceWorker.ready.then(() => true));
    await s.refresh();
    await s.waitFor(() => navigator.serviceWorker.controller !== null && document.documentElement.classList.contains('ready'), {
      what: 'a page the service worker controls',
    });
    await server.close();
    const fragment = overviewFacts(setOfRows([birch, oak]), true, [2026, 1, 1]).fragment;
    await open(s, `${url}#${fragment}`, wide);
    const facts = overviewFacts(setOfRows([birch, oak]), true, await todayInPage(s));
    checkOverview(await s.execute(overviewInPage), facts, 'webkit, offline', await cellPixels(s));
  }],
];

runWebKitParts('web webkit overview', 240, site, parts);
