// The strip as a person sees it: at load, on every plant chosen by click, keys and touch, and
// from a link's fragment; every colour read from the page's pixels. At desktop width every
// element has the desktop window's rectangle at 96 dpi; narrower, or wherever the pointer is a
// finger, every target is at least 24 x 24. The address follows the choice, also when an arrow
// key is held. No load logs an error or a warning.
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import {
  browsersToTry, check, equal, expectedCell, fragmentCases, goTo, launch, levelColour, listKeyCases, listPageStep, modifiedListKeys, openPage,
  pagedRow, pixel, runTest, screenshot, serveForTest, siteFile, siteFolder, stripe, writtenCalendar,
} from './lib.js';

const plants = writtenCalendar();
const site = siteFolder();

// The window's rectangles at 96 dpi, from the one layout table the window is built from,
// through the layout tool (tests/tools/window_layout), which CMake names.
const layoutTool = process.env.POLLEN_WINDOW_LAYOUT;
check(layoutTool, 'POLLEN_WINDOW_LAYOUT names the window_layout tool (CMake sets it)');
const desktop = JSON.parse(execFileSync(layoutTool, ['--json'], { encoding: 'utf8' }));

// Rectangles of the page's parts, from the top-left corner of the calendar's area.
async function rectangles(page) {
  return page.evaluate(() => {
    const origin = document.getElementById('window').getBoundingClientRect();
    const of = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left - origin.left, top: r.top - origin.top, width: r.width, height: r.height };
    };
    const all = (selector) => [...document.querySelectorAll(selector)].map(of);
    return {
      area: { left: 0, top: 0, width: origin.width, height: origin.height },
      title: of(document.querySelector('.label.title')),
      months: all('.label.month'),
      halves: all('.label.half'),
      cells: all('.cell'),
      list: of(document.querySelector('[role="listbox"]')),
      legend: [document.querySelector('.label.legendHeading'), ...document.querySelectorAll('.label.swatch')].map(of),
      text: of(document.querySelector('textarea')),
      origin: { x: origin.left, y: origin.top },
    };
  });
}

// The colour in the middle of each cell, and of each swatch beside its caption, on screen.
async function stripColours(page) {
  const shot = await screenshot(page);
  const cells = await page.$$eval('.cell', (all) =>
    all.map((e) => {
      const r = e.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }),
  );
  const swatches = await page.$$eval('.label.swatch', (all) =>
    all.map((e) => {
      const r = e.getBoundingClientRect();
      return [r.right - 4, r.top + r.height / 2];
    }),
  );
  return {
    cells: cells.map(([x, y]) => pixel(shot, x, y)),
    swatches: swatches.map(([x, y]) => pixel(shot, x, y)),
  };
}

const expectedStrip = (plant) => [...Array(24).keys()].map((i) => expectedCell(plant, i));

async function state(page) {
  return page.evaluate(() => ({
    selected: [...document.querySelectorAll('[role="option"]')]
      .filter((e) => e.getAttribute('aria-selected') === 'true')
      .map((e) => e.textContent),
    hash: location.hash,
    history: history.length,
  }));
}

// The address follows a choice within a quarter of a second, on the page's own timer, which a
// loaded machine may run late: the test waits for it, up to a bound no working page comes near.
async function settledState(page, plant) {
  const hash = plant ? `#${encodeURIComponent(plant.name)}` : '';
  const deadline = Date.now() + 15000;
  let now = await state(page);
  while (now.hash !== hash && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    now = await state(page);
  }
  return now;
}

async function expectPlant(page, row, how) {
  const plant = row >= 0 ? plants[row] : null;
  const colours = await stripColours(page);
  equal(colours.cells, expectedStrip(plant), `${how}: cells on screen for ${plant?.name ?? 'no plant'}`);
  const now = await settledState(page, plant);
  equal(now.selected, plant ? [plant.name] : [], `${how}: the list's selection`);
  equal(now.hash, plant ? `#${encodeURIComponent(plant.name)}` : '', `${how}: the address's fragment`);
  return now;
}

// The page loaded from `url` with its core's module wrapped: the names the page asked the core's
// plantRow for while it loaded.
async function namesAskedOnLoad(browser, url) {
  // In a context of its own, which the offline worker of the pages before does not control:
  // it would give the core's own module from its store.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const coreScript = siteFile('core-script');
    if (new URL(request.url()).pathname !== `/${coreScript}` || new URL(request.url()).search) {
      request.continue();
      return;
    }
    request.respond({
      status: 200,
      contentType: 'application/javascript',
      body: `import load from './${coreScript}?unwrapped';
        globalThis.namesAsked = [];
        export default async (...args) => {
          const core = await load(...args);
          // A name goes to the core as UTF-8 in the buffer it gives, then plantRow reads it there.
          const { questionBuffer: buffer, plantRow } = core;
          let question = [0, 0];
          core.questionBuffer = (size) => {
            question = [buffer(size), size];
            return question[0];
          };
          core.plantRow = () => {
            globalThis.namesAsked.push(new TextDecoder().decode(new Uint8Array(core.memory.buffer, ...question).slice()));
            plantRow();
          };
          return core;
        };`,
    });
  });
  await goTo(page, url);
  await page.waitForSelector('html.ready', { timeout: 30000 });
  const asked = await page.evaluate(() => globalThis.namesAsked);
  await context.close();
  return asked;
}

// Where to click or tap the option of `row`: in sight in the list, once the page's fonts are in
// and the option has stood still there for two animation frames, and only if that point is on
// the option itself. A browser's own smooth scroll of the list may still be under way, and
// Chromium's goes on after the option is scrolled into sight.
async function optionCentre(page, row) {
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  const { x, y, hit } = await page.evaluate(async (n) => {
    const option = document.querySelectorAll('[role="option"]')[n];
    const list = option.closest('[role="listbox"]');
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const inSight = (r) => {
      const top = list.getBoundingClientRect().top + list.clientTop;
      return r.top >= top && r.bottom <= top + list.clientHeight;
    };
    let box = null;
    for (let frames = 0; frames < 600 && !(box && inSight(box));) {
      option.scrollIntoView({ block: 'nearest' });
      box = option.getBoundingClientRect();
      for (let still = 0; still < 2 && frames < 600; ++frames) {
        await frame();
        const now = option.getBoundingClientRect();
        still = now.left === box.left && now.top === box.top ? still + 1 : 0;
        box = now;
      }
    }
    const centre = { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    return { ...centre, hit: document.elementFromPoint(centre.x, centre.y)?.closest('[role="option"]') === option };
  }, row);
  check(hit, `the option of ${plants[row].name} is under the point to click (${x}, ${y})`);
  return { x, y };
}

async function tryBrowser(name, server) {
  const browser = await launch(name);
  const { page, messages } = await openPage(browser, server.url);

  // At load: stripes, the legend coloured, nothing selected.
  const atLoad = await stripColours(page);
  equal(atLoad.cells, expectedStrip(null), `${name}: stripes at load`);
  equal(atLoad.swatches, levelColour.slice(1), `${name}: the legend at load`);
  await expectPlant(page, -1, `${name} at load`);
  // The page as it stands before its script has run (here, never runs): the same colours,
  // which the build wrote into the page from the core's own painting.
  if (name === 'chromium') {
    const bare = await browser.newPage();
    await bare.setJavaScriptEnabled(false);
    await bare.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
    await goTo(bare, server.url);
    const unscripted = await stripColours(bare);
    equal(unscripted.cells, expectedStrip(null), `${name}: stripes before any script`);
    equal(unscripted.swatches, levelColour.slice(1), `${name}: the legend before any script`);
    await bare.close();
  }

  // At desktop width, the desktop window's rectangles; each cell framed in black.
  const r = await rectangles(page);
  for (const key of Object.keys(desktop)) equal(r[key], desktop[key], `${name}: rectangles of ${key} at 96 dpi`);
  const shot = await screenshot(page);
  desktop.cells.forEach((cell, i) => {
    const x = r.origin.x + cell.left;
    const y = r.origin.y + cell.top;
    equal(
      [pixel(shot, x, y + 8), pixel(shot, x + cell.width - 1, y + 8), pixel(shot, x + 1, y + 1), pixel(shot, x + cell.width - 2, y + cell.height - 2)],
      ['#000000', '#000000', stripe(i), stripe(i)],
      `${name}: cell ${i}'s frame and fill at its desktop rectangle`,
    );
  });
  // Under a dark scheme the page's text is light, but a cell's frame takes the ink that reads on
  // the cell's own colour: still black on the light stripes.
  if (name === 'chromium') {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await page.waitForFunction(() => matchMedia('(prefers-color-scheme: dark)').matches);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const dark = await screenshot(page);
    desktop.cells.forEach((cell, i) => {
      const x = r.origin.x + cell.left;
      const y = r.origin.y + cell.top;
      equal([pixel(dark, x, y + 8), pixel(dark, x + 1, y + 1)], ['#000000', stripe(i)], `${name}, dark scheme: cell ${i}'s frame and fill`);
    });
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    await page.waitForFunction(() => !matchMedia('(prefers-color-scheme: dark)').matches);
  }

  // Every plant by click, then back through the list by keys.
  const historyAtStart = (await state(page)).history;
  for (let row = 0; row < plants.length; ++row) {
    const { x, y } = await optionCentre(page, row);
    await page.mouse.click(x, y);
    const now = await expectPlant(page, row, `${name}, click`);
    equal(now.history, historyAtStart, `${name}: a selection adds no history entry`);
  }
  // Clicking a cell, a header or the text changes nothing.
  for (const selector of ['.cell', '.label.half', 'textarea']) {
    await page.click(selector);
    await expectPlant(page, plants.length - 1, `${name}, click on ${selector}`);
  }
  await page.focus('[role="listbox"]');
  const step = await page.evaluate(listPageStep);
  check(step > 1, `${name}: the list shows more than two plants at once (Page Down moves ${step})`);
  let row = 9;
  for (const [key, expected] of listKeyCases) {
    const before = row;
    await page.keyboard.press(key);
    row = expected ?? pagedRow(key, before, step, plants.length);
    await expectPlant(page, row, `${name}, key ${key} from ${before}`);
  }
  // A double click on a plant chooses it and selects no text. It comes before the modified
  // keys: the browser's own smooth scroll of the list on Control+End would carry the plant away
  // from under the pointer.
  await page.evaluate(() => getSelection().removeAllRanges());
  {
    const { x, y } = await optionCentre(page, 4);
    await page.mouse.click(x, y, { clickCount: 2 });
    row = 4;
    await expectPlant(page, row, `${name}, double click`);
    equal(await page.evaluate(() => getSelection().toString()), '', `${name}: a double click selects no text`);
  }
  // With Shift or Control held the keys are not the list's: a list of one choice has no range
  // to extend, and the selection stays where it is.
  check(row > 0 && row < plants.length - 1, `${name}: a plant inside the list chosen before the modified keys (${row})`);
  for (const [modifier, key] of modifiedListKeys) {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
    await expectPlant(page, row, `${name}, ${modifier}+${key} from ${row}`);
  }
  // An arrow key held for ten seconds, at a keyboard's repeat rate: the browser refuses no
  // change of address, and the address then names the plant chosen last.
  await page.focus('[role="listbox"]');
  for (let press = 0, start = Date.now(); press < 125; ++press) {
    await page.keyboard.press(press % 20 < 10 ? 'ArrowDown' : 'ArrowUp');
    const wait = start + (press + 1) * 80 - Date.now();
    if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  }
  const held = (await state(page)).selected.map((n) => plants.findIndex((p) => p.name === n))[0];
  await expectPlant(page, held, `${name}, an arrow key held`);
  equal(messages, [], `${name}: console while an arrow key was held`);

  // Tab reaches the list and the text, and the text starts with the focus, as in the window;
  // then the print button under the window.
  // (The address names a plant by now: the page is opened again without it.)
  await goTo(page, server.url);
  await page.waitForSelector('html.ready');
  const focus = () => page.evaluate(() => document.activeElement?.getAttribute('role') ?? document.activeElement?.localName);
  equal(await focus(), 'textarea', `${name}: the text has the focus at load`);
  // From the title on, as a person who clicked there.
  await page.click('.label.title');
  // Then the link to the overview, under the window, and later the print button. Firefox goes
  // on from where the focus was before the click (the text), Chromium from the click: the order
  // is the same, round the page, the browser's own controls left out.
  const reached = [];
  for (let tab = 0; tab < 7; ++tab) {
    await page.keyboard.press('Tab');
    const stop = await focus();
    if (stop !== 'body') reached.push(stop);
  }
  const round = reached.filter((e) => e !== 'body');
  const from = round.indexOf('listbox');
  const order = [...round.slice(from), ...round.slice(0, from)];
  equal(order.slice(0, 3), ['listbox', 'textarea', 'a'], `${name}: Tab's order (${reached})`);
  check(order.includes('button'), `${name}: Tab reaches the print button (${reached})`);
  const scrolls = await page.$eval('textarea', (t) => ({ readOnly: t.readOnly, scrolls: t.scrollHeight > t.clientHeight }));
  equal(scrolls, { readOnly: true, scrolls: true }, `${name}: the information text is read-only and scrolls`);
  equal(messages, [], `${name}: console at desktop width`);
  await page.close();

  // Phones upright and turned, tablets, and 200 % zoom of a small window: nothing scrolls
  // sideways, every part is whole on the screen, and narrower than the window or under a finger
  // every cell, header, swatch and plant is a target of 24 x 24 or more. Firefox is told of a
  // finger by its preferences, Chromium by touch emulation.
  const fingers = name === 'chromium' ? browser : await launch(name, { firefoxPrefs: coarsePointer });
  const screens = [
    [320, 640, 1, false], [360, 640, 1, false], [640, 400, 2, false], [461, 400, 1, false],
    [320, 568, 2, true], [390, 844, 3, true], [844, 390, 3, true], [667, 375, 2, true], [568, 320, 2, true],
    [768, 1024, 2, true], [1024, 768, 2, true],
  ];
  for (const [width, height, scale, touch] of screens) {
    const narrow = await (touch ? fingers : browser).newPage();
    await narrow.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
    await goTo(narrow, server.url);
    await narrow.waitForSelector('html.ready');
    const at = `${name}, ${width} x ${height}${touch ? ' by touch' : ''}`;
    equal(await narrow.evaluate(() => matchMedia('(pointer: coarse)').matches), touch, `${at}: the pointer as the browser reports it`);
    const fits = await narrow.evaluate(() => {
      const parts = [...document.querySelectorAll('.label, .cell, [role="option"], [role="listbox"], textarea')];
      const list = document.querySelector('[role="listbox"]').getBoundingClientRect();
      return {
        sideways: document.documentElement.scrollWidth > innerWidth,
        outside: parts.filter((e) => {
          const r = e.getBoundingClientRect();
          return r.left < 0 || r.right > innerWidth + 0.5;
        }).length,
        small: parts
          .filter((e) => e.matches('.cell, .month, .half, .swatch, [role="option"]'))
          .filter((e) => {
            const r = e.getBoundingClientRect();
            return r.width < 24 || r.height < 24;
          })
          .map((e) => e.getAttribute('aria-label') ?? e.textContent),
        listWhole: list.height > 0,
      };
    });
    equal(fits.sideways, false, `${at}: nothing scrolls sideways`);
    equal(fits.outside, 0, `${at}: every part on the screen`);
    if (width < 461 || touch) equal(fits.small, [], `${at}: targets of 24 x 24 or more`);
    await narrow.close();
  }
  if (fingers !== browser) await fingers.close();

  // Every plant by touch, on a phone.
  const phone = await browser.newPage();
  const phoneMessages = [];
  phone.on('console', (m) => ['error', 'warn', 'warning'].includes(m.type()) && phoneMessages.push(m.text()));
  await phone.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await goTo(phone, server.url);
  await phone.waitForSelector('html.ready');
  for (let plant = plants.length - 1; plant >= 0; --plant) {
    const { x, y } = await optionCentre(phone, plant);
    await phone.touchscreen.tap(x, y);
    await expectPlant(phone, plant, `${name}, touch`);
  }
  equal(phoneMessages, [], `${name}: console on a phone`);
  await phone.close();

  // A link names a plant in its fragment; anything else selects nothing, silently.
  for (const [fragment, expected] of fragmentCases) {
    const { page: linked, messages: linkedMessages } = await openPage(browser, server.url + fragment);
    const colours = await stripColours(linked);
    equal(colours.cells, expectedStrip(expected >= 0 ? plants[expected] : null), `${name}: cells for ${fragment.slice(0, 40)}`);
    const now = await state(linked);
    equal(now.selected, expected >= 0 ? [plants[expected].name] : [], `${name}: selection for ${fragment.slice(0, 40)}`);
    // A link to a plant opens with the focus on it in the list, where a screen reader says it is.
    const focused = await linked.evaluate(() => document.activeElement.getAttribute('role') ?? document.activeElement.localName);
    equal(focused, expected >= 0 ? 'listbox' : 'textarea', `${name}: the focus for ${fragment.slice(0, 40)}`);
    equal(linkedMessages, [], `${name}: console for ${fragment.slice(0, 40)}`);
    await linked.close();
  }
  // A fragment far longer than any link to a plant is refused before the core is asked: what a
  // link's fragment names goes to the core, through the module the page loads, which the test
  // serves wrapped so that it notes every name the page asks for.
  const longestLink = Math.max(...plants.map((p) => encodeURIComponent(p.name).length));
  for (const [fragment] of fragmentCases.filter(([f]) => f.length > 10 * longestLink)) {
    const asked = await namesAskedOnLoad(browser, server.url + fragment);
    equal(asked, [], `${name}: names the core was asked for with a fragment of ${fragment.length} characters`);
  }
  equal(await namesAskedOnLoad(browser, `${server.url}#%D0%94%D1%8A%D0%B1`), ['Дъб'], `${name}: the name the core was asked for with a link to oak`);
  // A fragment changed while the page is open: a plant's name selects it, anything else nothing.
  const { page: open, messages: openMessages } = await openPage(browser, server.url);
  for (const [fragment, expected] of [['#Ясен', 9], ['#%FF', 9], ['#Липа', 6], ['#999', 6]]) {
    // The test's listener comes after the page's, so the page has answered when it is called.
    await open.evaluate(
      (f) =>
        new Promise((resolve) => {
          addEventListener('hashchange', () => resolve(), { once: true });
          location.hash = f;
        }),
      fragment,
    );
    const colours = await stripColours(open);
    equal(colours.cells, expectedStrip(plants[expected]), `${name}: cells after the fragment became ${fragment}`);
  }
  equal(openMessages, [], `${name}: console on changed fragments`);
  await open.close();
  await browser.close();
}

// Firefox's own word for a touch screen's pointer: coarse, with no hover.
const coarsePointer = { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 };

// Safari reads ranges in media queries only from 16.4 on; the page's queries are written as
// Safari 15 reads them.
function mediaQueriesWithRanges() {
  const page = readFileSync(path.join(site, siteFile('page')), 'utf8');
  return [...page.matchAll(/@media([^{]*)\{/g)].map((m) => m[1].trim()).filter((query) => /[<>=]/.test(query));
}

runTest('web painting', 600, async () => {
  equal(mediaQueriesWithRanges(), [], 'media queries with ranges');
  const server = await serveForTest(site);
  for (const name of browsersToTry()) await tryBrowser(name, server);
});
