// The page in WebKit, Safari's engine, as WebKitGTK draws it, driven through Debian's
// WebKitWebDriver in a bare browser of the test's own (webkit_browser.py) on an X server of the
// test's own: the strip at load and on every plant chosen by click, keys and links, phones
// upright and on their side, a key held down, a double and a triple click, and the page with
// the server gone. Every colour is read from the page's pixels, and WebKit may log nothing at all.
//   node webkit.mjs SITE_FOLDER
// Each part of the run reports its own failures and the next part runs all the same, so that
// one fault does not hide another; the test fails if any part did.
import {
  calendarLinksInPage, check, checkCalendarLinks, equal, expectedCell, fragmentCases, levelColour, listKeyCases,
  listPageStep, modifiedListKeys, optionCentreInPage, pagedRow, pixel, runTest, serveForTest, siteFolder, writtenCalendar,
} from './lib.js';
import { open, startWebKit } from './webkit_lib.js';

const plants = writtenCalendar();
const site = siteFolder();
// Below this width the page lays itself out for a phone.
const phoneWidth = 461;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The colour in the middle of each cell, and of each swatch beside its caption, on screen.
async function stripColours(s) {
  const places = await s.execute(() => {
    const centre = (e) => {
      const r = e.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    };
    const swatch = (e) => {
      const r = e.getBoundingClientRect();
      return [r.right - 4, r.top + r.height / 2];
    };
    return {
      cells: [...document.querySelectorAll('.cell')].map(centre),
      swatches: [...document.querySelectorAll('.label.swatch')].map(swatch),
    };
  });
  // WebKit's screenshot is of the last frame the page drew, which may not show the latest
  // change yet: two animation frames in the page mean a frame drawn since.
  await s.executeAsync(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const shot = await s.screenshot();
  return {
    cells: places.cells.map(([x, y]) => pixel(shot, x, y)),
    swatches: places.swatches.map(([x, y]) => pixel(shot, x, y)),
  };
}

const expectedStrip = (plant) => [...Array(24).keys()].map((i) => expectedCell(plant, i));

function state(s) {
  return s.execute(() => ({
    selected: [...document.querySelectorAll('[role="option"]')]
      .filter((e) => e.getAttribute('aria-selected') === 'true')
      .map((e) => e.textContent),
    hash: location.hash,
    focus: document.activeElement?.getAttribute('role') ?? document.activeElement?.localName,
  }));
}

// How long after a choice the address may name it.
const addressWithin = 2000;


// The strip on screen, the list's selection and the address all name the plant of `row`
// (-1: none).
async function expectPlant(s, row, how) {
  const plant = row >= 0 ? plants[row] : null;
  const colours = await stripColours(s);
  const now = await state(s);
  // Whose strip the screen shows instead, if anyone's: a late paint or a click gone astray.
  const shown = [null, ...plants].find((p) => JSON.stringify(expectedStrip(p)) === JSON.stringify(colours.cells));
  const instead = shown === undefined ? '' : ` (the strip of ${shown?.name ?? 'no plant'}; selected: ${now.selected})`;
  equal(colours.cells, expectedStrip(plant), `${how}: cells on screen for ${plant?.name ?? 'no plant'}${instead}`);
  equal(now.selected, plant ? [plant.name] : [], `${how}: the list's selection`);
  // The page may write the address a moment after the choice, as a held key needs.
  const hash = plant ? `#${encodeURIComponent(plant.name)}` : '';
  if (now.hash !== hash) {
    const deadline = Date.now() + addressWithin;
    while (now.hash !== hash && Date.now() < deadline) {
      await sleep(50);
      now.hash = await s.execute(() => location.hash);
    }
  }
  equal(decodeURIComponent(now.hash), decodeURIComponent(hash), `${how}: the address's fragment within ${addressWithin} ms`);
  return now;
}

async function optionCentre(s, row) {
  const { x, y } = await s.execute(optionCentreInPage, row);
  return [x, y];
}
async function clickPlant(s, row) {
  await s.click(...(await optionCentre(s, row)));
}

async function focusList(s) {
  await s.execute(() => document.querySelector('[role="listbox"]').focus());
  equal((await state(s)).focus, 'listbox', 'the list has the focus');
}

// Phones upright and on their side.
const phones = [
  { width: 320, height: 568 },
  { width: 360, height: 640 },
  { width: 844, height: 390 },
];

// The run's parts, in order: each loads what it needs, the last stops the server.
const parts = [
  ['at load', async ({ s, url }) => {
    await open(s, url);
    const atLoad = await stripColours(s);
    equal(atLoad.cells, expectedStrip(null), 'stripes at load');
    equal(atLoad.swatches, levelColour.slice(1), 'the legend at load');
    await expectPlant(s, -1, 'at load');
  }],

  ['every plant by click', async ({ s, url }) => {
    await open(s, url);
    for (let row = 0; row < plants.length; ++row) {
      await clickPlant(s, row);
      await expectPlant(s, row, 'click');
    }
    // A click on a cell, a header or the text changes nothing.
    for (const selector of ['.cell', '.label.half', 'textarea']) {
      await s.clickElement(await s.findElement(selector));
      await expectPlant(s, plants.length - 1, `click on ${selector}`);
    }
  }],

  ['keys on the list', async ({ s, url }) => {
    await open(s, url);
    await clickPlant(s, plants.length - 1);
    await focusList(s);
    const step = await s.execute(listPageStep);
    check(step > 1, `the list shows more than two plants at once (Page Down moves ${step})`);
    let row = plants.length - 1;
    for (const [key, expected] of listKeyCases) {
      const before = row;
      await s.pressKeys(key);
      row = expected ?? pagedRow(key, before, step, plants.length);
      await expectPlant(s, row, `key ${key} from ${before}`);
    }
    // With Shift or Control held the keys are not the list's: the selection stays.
    check(row > 0 && row < plants.length - 1, `a plant inside the list chosen before the modified keys (${row})`);
    for (const [modifier, key] of modifiedListKeys) {
      await s.pressWith(modifier, key);
      await expectPlant(s, row, `${modifier}+${key} from ${row}`);
    }
  }],

  ['links with a fragment', async ({ s, url }) => {
    for (const [fragment, expected] of fragmentCases) {
      const label = fragment.slice(0, 40);
      await open(s, url + fragment);
      const colours = await stripColours(s);
      equal(colours.cells, expectedStrip(expected >= 0 ? plants[expected] : null), `cells for ${label}`);
      equal((await state(s)).selected, expected >= 0 ? [plants[expected].name] : [], `selection for ${label}`);
    }
  }],

  ['phones', async ({ s, url }) => {
    for (const [n, size] of phones.entries()) {
      const label = `${size.width} x ${size.height}`;
      await open(s, url, size);
      const fits = await s.execute(() => {
        const all = [...document.querySelectorAll('.label, .cell, [role="option"], [role="listbox"], textarea')];
        return {
          sideways: document.documentElement.scrollWidth > innerWidth,
          outside: all
            .filter((e) => {
              const r = e.getBoundingClientRect();
              return r.left < 0 || r.right > innerWidth + 0.5;
            })
            .map((e) => e.getAttribute('aria-label') ?? e.textContent),
          small: [...document.querySelectorAll('.cell, .month, .half, [role="option"]')]
            .filter((e) => {
              const r = e.getBoundingClientRect();
              return r.width < 24 || r.height < 24;
            })
            .map((e) => e.getAttribute('aria-label') ?? e.textContent),
        };
      });
      equal(fits.sideways, false, `${label}: nothing scrolls sideways`);
      equal(fits.outside, [], `${label}: every part on the screen`);
      if (size.width < phoneWidth) equal(fits.small, [], `${label}: targets of 24 x 24 or more`);
      // A plant of its own for each size, so that a strip left from the last one cannot pass.
      const row = (3 + 2 * n) % plants.length;
      await clickPlant(s, row);
      await expectPlant(s, row, `${label}, click`);
    }
  }],

  // A person holds an arrow key down: the selection runs on at the key's repeat rate, and the
  // address names the plant the key stopped on. WebKit refuses a page more than 100 changes of
  // the address in 10 s from the first, and a refused change is lost: so the first plant is
  // chosen by a link, which changes no address, the key goes up and down in turn past the 100th
  // press, so that the selection never stops at an end, then down to the last plant, which an
  // address that stopped following does not name, and on there till the 10 s are over.
  ['an arrow key held', async ({ s, url, quiet }) => {
    await open(s, `${url}#${encodeURIComponent(plants[0].name)}`);
    await focusList(s);
    await expectPlant(s, 0, 'before the hold');
    await s.execute(() => {
      window.heldKeys = [];
      document.querySelector('[role="listbox"]').addEventListener('keydown', () => heldKeys.push(performance.now()));
    });
    quiet('an arrow key held, at load');
    const presses = 125;
    const upAndDown = 110;
    const every = 80;
    const start = Date.now();
    for (let n = 0; n < presses; ++n) {
      const wait = start + n * every - Date.now();
      if (wait > 0) await sleep(wait);
      const key = n % 2 === 0 || n >= upAndDown ? 'ArrowDown' : 'ArrowUp';
      try {
        await s.pressKeys(key);
      } catch (error) {
        // On a busy machine WebKitWebDriver has answered a key press, now and then, with an
        // "unknown error" and no word more: the press is sent again only if the page never saw it.
        const seen = await s.read(() => heldKeys.length);
        if (seen !== n && seen !== n + 1) throw error;
        console.log(`an arrow key held: press ${n + 1} ${seen === n ? 'sent again' : 'seen'} after "${error.message}"`);
        if (seen === n) await s.pressKeys(key);
      }
    }
    const times = await s.read(() => heldKeys);
    const inTenSeconds = Math.max(...times.map((t) => times.filter((u) => u >= t && u < t + 10000).length));
    console.log(`an arrow key held: ${times.length} presses in ${((Date.now() - start) / 1000).toFixed(1)} s, at most ${inTenSeconds} in 10 s`);
    equal(times.length, presses, 'presses the page saw');
    // Fewer presses than WebKit's limit would not try the page.
    check(inTenSeconds > 100, `only ${inTenSeconds} presses in 10 s: the machine was too slow to try the page`);
    quiet('an arrow key held, while held');
    await expectPlant(s, plants.length - 1, 'after the hold');
  }],

  // Two clicks on a plant's name, or three, choose it as a click does and select none of its
  // text. A word of the test's own, clicked alike, is selected: these are clicks that WebKit
  // takes for a double and a triple click.
  ['a double and a triple click on a plant', async ({ s, url }) => {
    for (const [clicks, row] of [[2, 4], [3, 7]]) {
      await open(s, url);
      const word = await s.execute(() => {
        const p = document.createElement('p');
        p.id = 'test-word';
        p.textContent = 'прашец';
        Object.assign(p.style, { position: 'fixed', left: '600px', top: '700px', margin: '0', font: '20px serif' });
        document.body.append(p);
        const r = p.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      });
      await s.click(...word, clicks);
      check((await s.execute(() => getSelection().toString())).startsWith('прашец'), `${clicks} clicks on the test's own word select it`);
      await s.execute(() => {
        getSelection().removeAllRanges();
        document.getElementById('test-word').remove();
      });
      // On the name's own letters: beside them there is no word to select.
      const name = await s.execute((n) => {
        const option = document.querySelectorAll('[role="option"]')[n];
        option.scrollIntoView({ block: 'nearest' });
        const range = document.createRange();
        range.selectNodeContents(option);
        const r = range.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      }, row);
      await s.click(...name, clicks);
      await expectPlant(s, row, `${clicks} clicks`);
      equal(await s.execute(() => getSelection().toString()), '', `text selected by ${clicks} clicks on a plant's name`);
    }
  }],

  // Each plant's calendar file through the page's link.
  ['calendar links', async ({ s, url }) => {
    for (const [label, size] of [['desktop', undefined], ['phone', phones[1]]]) {
      await open(s, url, size);
      checkCalendarLinks(await s.executeAsync(calendarLinksInPage), site, `webkit, ${label}`);
    }
  }],

  // After the first visit the page opens and works with the server gone.
  ['offline', async ({ s, url, server }) => {
    await open(s, url);
    await s.executeAsync(() => navigator.serviceWorker.ready.then(() => true));
    await s.refresh();
    await s.waitFor(() => navigator.serviceWorker.controller !== null && document.documentElement.classList.contains('ready'), {
      what: 'a page the service worker controls',
    });
    await server.close();
    await s.refresh();
    await s.waitFor(() => document.documentElement.classList.contains('ready'), { what: 'html.ready offline' });
    const row = 2;
    await clickPlant(s, row);
    await expectPlant(s, row, 'offline');
    checkCalendarLinks(await s.executeAsync(calendarLinksInPage), site, 'webkit, offline');
  }],
];

runTest('web webkit', 240, async () => {
  const server = await serveForTest(site);
  const { session: s, console: log } = await startWebKit();
  const version = await s.execute(() => navigator.userAgent);
  console.log(`webkit: WebKitGTK ${s.capabilities.browserVersion} (${version})`);

  const failures = [];
  // Every console message since the last look is a failure of `label`.
  const quiet = (label) => {
    const { messages, other } = log.take();
    if (other.length) console.log(`webkit, during ${label}:\n  ${other.join('\n  ')}`);
    if (messages.length) failures.push(`${label}: the console\n  ${messages.join('\n  ')}`);
  };
  for (const [name, part] of parts) {
    const start = Date.now();
    try {
      await part({ s, url: server.url, server, quiet });
    } catch (error) {
      failures.push(`${name}: ${error?.message ?? error}`);
    }
    quiet(name);
    console.log(`${name}: ${((Date.now() - start) / 1000).toFixed(1)} s`);
  }
  if (failures.length) throw new Error(`${failures.length} failures:\n${failures.join('\n')}`);
});
