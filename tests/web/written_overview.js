// What the overview must show and say, worked out from the calendar as it was written down
// (tests/data/written_calendar.txt) and from the words its users were promised, typed out here
// apart from the program, so that a slip in the program's words shows up in the tests:
//   node written_overview.js MINE ONLY YEAR MONTH DAY
// prints the program's overview facts (POLLEN_OVERVIEW_FACTS) with every row's cells, levels,
// colours, signs and words, and the header of "Моите растения", replaced by these.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export function writtenCalendar() {
  const text = readFileSync(path.join(sourceRoot, 'tests/data/written_calendar.txt'), 'utf8');
  return text
    .split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => {
      const [name, levels] = line.split('\t');
      return { name, levels: [...levels].map(Number) };
    });
}

const nbsp = '\u00A0';
export const months = ['януари', 'февруари', 'март', 'април', 'май', 'юни', 'юли', 'август', 'септември', 'октомври', 'ноември', 'декември'];
const lastDays = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
// The days of a month as a date is said, from the first: dayOrdinal(20) is "двадесети".
const ordinals = ['', 'първи', 'втори', 'трети', 'четвърти', 'пети', 'шести', 'седми', 'осми', 'девети', 'десети',
  'единадесети', 'дванадесети', 'тринадесети', 'четиринадесети', 'петнадесети', 'шестнадесети', 'седемнадесети',
  'осемнадесети', 'деветнадесети', 'двадесети', 'двадесет и първи', 'двадесет и втори', 'двадесет и трети',
  'двадесет и четвърти', 'двадесет и пети', 'двадесет и шести', 'двадесет и седми', 'двадесет и осми',
  'двадесет и девети', 'тридесети', 'тридесет и първи'];
export const dayOrdinal = (day) => ordinals[day];
const levelWords = ['няма активност', 'слабо', 'умерено', 'силно'];
const noneActive = 'няма активни растения';
const mineName = 'Моите растения';
export const levelColours = ['', '#80FF80', '#FF00FF', '#FF0000'];
export const stripe = (period) => (period % 2 === 0 ? '#FFE0C0' : '#FFC080');
const signs = ['', '+', '++', '+++'];

// The half-month of a day of `month` (1 to 12), from 0 for 1 to 15 January.
export const periodOfDay = (month, dayOfMonth) => (month - 1) * 2 + (dayOfMonth > 15 ? 1 : 0);

// A half-month's dates: "16–31 август", "16–28/29 февруари"; spoken "от шестнадесети до
// тридесет и първи август", "от шестнадесети февруари до края на месеца".
export function halfDates(period, spoken) {
  const month = Math.floor(period / 2);
  const name = months[month];
  if (period % 2 === 0) return spoken ? `от първи до петнадесети ${name}` : `1–15${nbsp}${name}`;
  if (month === 1) return spoken ? 'от шестнадесети февруари до края на месеца' : `16–28/29${nbsp}${name}`;
  return spoken ? `от шестнадесети до ${dayOrdinal(lastDays[month])} ${name}` : `16–${lastDays[month]}${nbsp}${name}`;
}

// A plant as a list names it: a name that holds a comma is quoted for the eye, and said with a
// space for it.
const listed = (name, spoken) => (!name.includes(',') ? name : spoken ? name.replace(', ', ' ') : `„${name}“`);

// The plants of `rows` (every plant for none) active in `period`, the strongest first, then in
// the list's order: "Житни – силно, Брезови – умерено"; spoken "Житни силно, Брезови умерено".
export function activeList(rows, period, spoken) {
  const plants = writtenCalendar().map((plant, row) => ({ ...plant, row }))
    .filter((plant) => (rows.length === 0 || rows.includes(plant.row)) && plant.levels[period] > 0)
    .sort((a, b) => b.levels[period] - a.levels[period] || a.row - b.row);
  if (plants.length === 0) return noneActive;
  return plants.map((p) => `${listed(p.name, spoken)}${spoken ? ' ' : `${nbsp}– `}${levelWords[p.levels[period]]}`).join(', ');
}

// What the overview says is in the air on a day [year, month, day] for the plants of `rows`:
// "Днес, 20 август: Амброзия – силно", spoken "Днес, двадесети август, Амброзия силно.".
export function todayLineOf(rows, [, month, dayOfMonth], { spoken = false } = {}) {
  const period = periodOfDay(month, dayOfMonth);
  if (spoken) return `Днес, ${dayOrdinal(dayOfMonth)} ${months[month - 1]}, ${activeList(rows, period, true)}.`;
  return `Днес, ${dayOfMonth}${nbsp}${months[month - 1]}: ${activeList(rows, period, false)}`;
}

// A cell of a plant's row (`row` ≥ 0) or of "Моите растения" (`row` -1, of the plants `mine`).
export function cellWords(row, period, today, mine) {
  const when = today ? ', днес' : '';
  if (row < 0) {
    return {
      written: `${halfDates(period, false)}${when}: ${activeList(mine, period, false)}`,
      spoken: `${mineName}${when}, ${activeList(mine, period, true)}, ${halfDates(period, true)}`,
    };
  }
  const plant = writtenCalendar()[row];
  const level = levelWords[plant.levels[period]];
  return {
    written: `${halfDates(period, false)}${when}: ${listed(plant.name, false)}${nbsp}– ${level}`,
    spoken: `${listed(plant.name, true)}${when}, ${level}, ${halfDates(period, true)}`,
  };
}

// The header of "Моите растения": their names, and what of them is active today.
export function mineHeaderWords(mine, todayPeriod) {
  const names = writtenCalendar().filter((_, row) => mine.includes(row)).map((p) => p.name);
  const writtenNames = names.map((n) => listed(n, false)).join(', ');
  const spokenNames = names.map((n) => listed(n, true));
  const said = spokenNames.length > 1 ? `${spokenNames.slice(0, -1).join(', ')} и ${spokenNames.at(-1)}` : spokenNames.join('');
  const today = todayPeriod >= 0 && todayPeriod < 24;
  return {
    name: mineName,
    written: today ? `${writtenNames}; днес: ${activeList(mine, todayPeriod, false)}` : writtenNames,
    description: `${said}${today ? `, днес ${activeList(mine, todayPeriod, true)}` : ''}.`,
  };
}

// The rows the overview shows for the plants `mine`, each as it must look and sound.
export function writtenRows(mine, onlyMine, todayPeriod) {
  const calendar = writtenCalendar();
  const shown = calendar.map((plant, row) => row).filter((row) => !onlyMine || mine.includes(row));
  if (mine.length > 0) shown.push(-1);
  return shown.map((row) => {
    const levels = row >= 0 ? calendar[row].levels
      : Array.from({ length: 24 }, (_, p) => Math.max(0, ...mine.map((r) => calendar[r].levels[p])));
    return {
      row,
      name: row >= 0 ? calendar[row].name : mineName,
      levels,
      cells: levels.map((level, period) => ({
        level,
        colour: level > 0 ? levelColours[level] : stripe(period),
        sign: signs[level],
        ...cellWords(row, period, period === todayPeriod, mine),
      })),
    };
  });
}

// The program's facts held first against the calendar as it was written down and its users were
// told it: the rows' levels, colours and signs, the months' and half-months' numerals and
// colours, the legend, the captions, the files' stems and the address.
const monthNumerals = ['I', 'II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII', 'IX', 'X', 'XI', 'XII'];
const monthColours = ['#80FF80', '#80FFFF', '#FF80FF'];
const fileStems = ['ambrozia', 'brezovi', 'dab', 'zhivovlyak', 'zhitni', 'koprivovi', 'lipa', 'pelin', 'shtir-loboda', 'yasen'];
const overviewCaptions = {
  overview: 'Всички растения', calendar: 'Календар за едно растение', mine: mineName, onlyMine: 'Само моите растения',
  clear: 'Изчистване на избора', hint: 'Отбележете растенията, към които сте чувствителни.',
};
function same(actual, expected, label) {
  const [a, e] = [JSON.stringify(actual), JSON.stringify(expected)];
  if (a !== e) throw new Error(`${label}\n  expected ${e}\n  actual   ${a}`);
}
function asWrittenDown(facts, mine, onlyMine, rows) {
  const label = `the core's overview of ${mine.length ? mine.join(',') : 'no plants'}${onlyMine ? ' alone' : ''}`;
  same(facts.rows.map((r) => [r.row, r.name, r.cells.map((c) => [c.level, c.colour, c.sign])]),
    rows.map((r) => [r.row, r.name, r.cells.map((c) => [c.level, c.colour, c.sign])]), `${label}: its rows, as the calendar was written down`);
  same(facts.months.map((m) => [m.numeral, m.colour]), monthNumerals.map((numeral, m) => [numeral, monthColours[m % 3]]), `${label}: the months`);
  same(facts.halves.map((h) => [h.numeral, h.colour]), Array.from({ length: 24 }, (_, p) => [p % 2 ? 'II' : 'I', stripe(p)]),
    `${label}: the half-months`);
  same(facts.legend.map((e) => [e.level, e.colour, e.sign, e.caption]),
    [[1, levelColours[1], '+', 'Слабо'], [2, levelColours[2], '++', 'Умерено'], [3, levelColours[3], '+++', 'Силно']], `${label}: the legend`);
  same([facts.legendHeading, facts.signInk, facts.captions, facts.stems], ['Легенда:', '#000000', overviewCaptions, fileStems],
    `${label}: its words, ink and stems`);
  const named = mine.map((row) => fileStems[row]).join(',');
  same(facts.fragment, `overview${named ? `=${named}` : ''}${named && onlyMine ? ';only' : ''}`, `${label}: its address`);
}

// The calendar's own view as the desktop window words it (tests/tools/web_words for plant `row`,
// -1 for none, on a day [year, month, day]), held against the calendar as it was written down:
// each cell's spoken and written words and what it is, each month's name and each half-month's,
// and today's mark. Throws at the first difference.
export function checkCalendarWords(words, row, [, month, dayOfMonth]) {
  const calendar = writtenCalendar();
  const today = periodOfDay(month, dayOfMonth);
  const halfName = (p) => `${p % 2 ? 'втора' : 'първа'} половина на ${months[Math.floor(p / 2)]}`;
  const cells = Array.from({ length: 24 }, (_, p) => {
    const when = p === today ? ', днес' : '';
    const plant = row >= 0 ? calendar[row] : null;
    const level = plant ? levelWords[plant.levels[p]] : '';
    return {
      name: `${halfDates(p, true)}${when}${plant ? `, ${plant.name}, ${level}` : ''}`,
      description: halfName(p),
      written: `${halfDates(p, false)}${when}${plant ? `: ${plant.name}${nbsp}– ${level}` : ''}`,
    };
  });
  const label = `the core's calendar words for ${row >= 0 ? calendar[row].name : 'no plant'}`;
  same(words.cells.map((c) => [c.name, c.description]), cells.map((c) => [c.name, c.description]), `${label}: its cells, spoken`);
  same(words.written.cells, cells.map((c) => c.written), `${label}: its cells, written`);
  same(words.months.map((m) => m.name), months, `${label}: the months`);
  same(words.halves.map((h) => h.name), Array.from({ length: 24 }, (_, p) => halfName(p)), `${label}: the half-months`);
  const half = dayOfMonth > 15 ? 'втората' : 'първата';
  same([words.today.name, words.written.today],
    [`Днес е ${dayOrdinal(dayOfMonth)} ${months[month - 1]}, ${half} половина на месеца.`,
      `Днес е ${dayOfMonth}${nbsp}${months[month - 1]}${nbsp}– ${half} половина на месеца.`], `${label}: today`);
  return words;
}

// The program's facts for the layout and the plants' own headers, with the rows' words from here.
export function overviewFacts(mineSet, onlyMine, [year, month, day]) {
  const tool = process.env.POLLEN_OVERVIEW_FACTS;
  if (!tool) throw new Error('POLLEN_OVERVIEW_FACTS names no overview_facts tool');
  const result = spawnSync(tool, [String(mineSet), onlyMine ? '1' : '0', String(year), String(month), String(day)], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`overview_facts failed: ${result.stderr}`);
  const facts = JSON.parse(result.stdout);
  const mine = [...Array(10).keys()].filter((row) => (mineSet & (1 << row)) !== 0);
  const exists = month >= 1 && month <= 12 && day >= 1 && day <= (month === 2 && year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0) ? 29 : lastDays[month - 1]);
  const todayPeriod = exists ? periodOfDay(month, day) : -1;
  const rows = writtenRows(mine, onlyMine, todayPeriod);
  asWrittenDown(facts, mine, onlyMine, rows);
  same(facts.todayPeriod, todayPeriod, `the core's today of ${year}-${month}-${day}`);
  facts.rows = rows.map((r, n) => ({ ...r, header: r.row >= 0 ? facts.rows[n].header : mineHeaderWords(mine, todayPeriod) }));
  facts.todayPeriod = todayPeriod;
  if (exists) facts.todayLine = { written: todayLineOf(mine, [year, month, day]), spoken: todayLineOf(mine, [year, month, day], { spoken: true }) };
  return facts;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [mine, only, year, month, day] = process.argv.slice(2).map(Number);
  process.stdout.write(`${JSON.stringify(overviewFacts(mine, only !== 0, [year, month, day]), null, 1)}\n`);
}
