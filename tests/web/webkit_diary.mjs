// The symptom diary in WebKit, Safari's engine, as WebKitGTK draws it through Debian's
// WebKitWebDriver (webkit_lib.js), on a phone's width: today's entry by click and by keys, each
// answer said as it is kept, every choice a finger's target; kept across a reload; the file the
// page offers, byte for byte; and the diary kept with the server gone. WebKit may log nothing.
//   node webkit_diary.mjs SITE_FOLDER
// With POLLEN_DIARY_PICTURES naming a folder, the diary as drawn is kept there (diary-webkit.png).
import { writeFileSync } from 'node:fs';
import path from 'node:path';

import { PNG } from 'pngjs';

import { check, equal, siteFolder } from './lib.js';
import { open, runWebKitParts } from './webkit_lib.js';
import { fileOf, questions, saved } from './diary_facts.js';

const site = siteFolder();
const phone = { width: 390, height: 844 };
const answersInPage = () => [...document.querySelectorAll('#diary .question')].map((set) => {
  const chosen = set.querySelector('input:checked');
  return chosen ? Number(chosen.value) : null;
});
const statusIs = (s, words, what) => s.waitFor((w) => document.querySelector('#diary .diary-status').textContent === w,
  { what: `${what}: "${words}"`, ms: 15000 }, words);
async function clickLabel(s, id) {
  const { x, y } = await s.execute((target) => {
    const label = document.querySelector(`label[for="${target}"]`);
    label.scrollIntoView({ block: 'center' });
    const r = label.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, id);
  await s.click(x, y);
}

const parts = [
  ['entry', async ({ s, url }) => {
    await open(s, `${url}#diary`, phone);
    await s.waitFor(() => !document.getElementById('diary').hidden, { what: 'the diary shown' });
    const iso = await s.execute(() => document.getElementById('diary-date').value);
    const today = await s.execute(() => {
      const d = new Date();
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    equal(iso, today, 'webkit: the diary opens at today');
    const small = await s.execute(() => [...document.querySelectorAll('#diary label.choice, #diary button, #diary a')]
      .filter((e) => e.getClientRects().length > 0)
      .map((e) => [e.textContent.trim().slice(0, 30), e.getBoundingClientRect()])
      .filter(([, r]) => r.width < 44 || r.height < 44)
      .map(([what, r]) => `${what} ${r.width}x${r.height}`));
    equal(small, [], 'webkit: targets under 44 x 44 px');
    const answers = [2, 1, 3, 0, 1, 2, 1, 1];
    for (const [q, grade] of answers.entries()) {
      await clickLabel(s, `diary-${questions[q][0]}-${grade}`);
      await statusIs(s, saved(iso, q, grade), `webkit, ${questions[q][1]}`);
    }
    equal(await s.execute(answersInPage), answers, 'webkit: the choices as clicked');
    // By keys: an arrow moves the choice within its question.
    await s.execute(() => document.getElementById('diary-sneezing-2').focus());
    await s.pressKeys('ArrowRight');
    await statusIs(s, saved(iso, 0, 3), 'webkit, by keys');
    await s.pressKeys('ArrowLeft');
    await statusIs(s, saved(iso, 0, 2), 'webkit, by keys, back');
    if (process.env.POLLEN_DIARY_PICTURES) {
      await s.execute(() => window.scrollTo(0, 0));
      writeFileSync(path.join(process.env.POLLEN_DIARY_PICTURES, 'diary-webkit.png'), PNG.sync.write(await s.screenshot()));
    }

    await s.refresh();
    await s.waitFor(() => document.querySelectorAll('#diary .diary-days li').length === 1, { what: 'the day after a reload' });
    equal(await s.execute(answersInPage), answers, 'webkit: the answers after a reload');

    // The file the page offers: caught as the page makes it, read as bytes.
    const bytes = await s.executeAsync(() => new Promise((resolve) => {
      const make = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        URL.createObjectURL = make;
        blob.arrayBuffer().then((b) => resolve([...new Uint8Array(b)]));
        return make.call(URL, blob);
      };
      document.querySelector('#diary .diary-download').click();
    }));
    equal(Buffer.from(bytes).toString('latin1'), Buffer.from(fileOf({ [iso]: answers }), 'utf8').toString('latin1'), 'webkit: the file');
  }],

  ['offline', async ({ s, url, server }) => {
    await open(s, `${url}#diary`, phone);
    await s.executeAsync(() => navigator.serviceWorker.ready.then(() => true));
    await s.refresh();
    await s.waitFor(() => navigator.serviceWorker.controller !== null && document.documentElement.classList.contains('ready'), {
      what: 'a page the service worker controls',
    });
    await server.close();
    await open(s, `${url}#diary`, phone);
    await s.waitFor(() => document.querySelectorAll('#diary .diary-days li').length === 1, { what: 'the day, offline' });
    const iso = await s.execute(() => document.getElementById('diary-date').value);
    await clickLabel(s, 'diary-chest-3');
    await statusIs(s, saved(iso, 6, 3), 'webkit, offline');
    check(await s.execute(() => document.querySelector('#diary .diary-problem').hidden), 'webkit, offline: nothing said to fail');
  }],
];

runWebKitParts('web webkit diary', 240, site, parts);
