// The page: the build wrote its fixed parts from the core (web/page.cpp); this takes the
// user's input, hands the page to the core's painting as its view, and shows the words that
// follow the date and the selection. Every text, colour and rule comes from the core.
import loadCalendar from './core.js';

// The core answers in its own memory, as JSON, a text or bytes (web/binding.cpp); a text or a
// file it is to read goes there first.
// The core loads while the browser paints the page as the build wrote it; the page's own work
// waits for that first frame (a hidden page, which paints none, waits a tenth of a second).
const [wasm] = await Promise.all([loadCalendar(), new Promise((resolve) => {
  requestAnimationFrame(() => setTimeout(resolve));
  setTimeout(resolve, 100);
})]);
const encoder = new TextEncoder();
const decoder = new TextDecoder();
function ask(name, given, ...numbers) {
  if (given !== undefined) {
    const bytes = typeof given === 'string' ? encoder.encode(given) : given;
    // The buffer first: the memory may grow for it, and a view of it made before would be empty.
    const at = wasm.questionBuffer(bytes.length);
    new Uint8Array(wasm.memory.buffer).set(bytes, at);
  }
  wasm[name](...numbers);
  return new Uint8Array(wasm.memory.buffer, wasm.answerBytes(), wasm.answerSize());
}
const text = (...question) => decoder.decode(ask(...question));
const json = (...question) => JSON.parse(text(...question));
// A day of the diary crosses as one line: its date, then its eight grades after tabs.
const dayLines = (days) => days.map((day) => {
  const { date, answers } = day ?? {};
  if (typeof date !== 'string' || /[\t\n]/.test(date) || !Array.isArray(answers)) return '';
  return [date, ...answers.map((answer) => (typeof answer === 'number' ? answer : -1))].join('\t');
}).join('\n');
// The painting's colours, applied to the view in the order the core set them.
const applied = (colours, set) => colours.forEach(([part, background, ink]) => set(part, background, ink));
const core = {
  labelPaints: (pageText) => json('labelPaints', undefined, pageText),
  markerInk: (pageText) => text('markerInk', undefined, pageText),
  words: (row, year, month, day) => json('words', undefined, row, year, month, day),
  plantRow: (name) => json('plantRow', name),
  paintPeriods: (view) => applied(json('paintPeriods', undefined, view.selectedRow(), view.textColour()), view.setCellColour),
  colourLegend: (view) => applied(json('colourLegend', undefined, view.textColour()), view.setSwatchColour),
  printPage: (fragment, year, month, day) => json('printPage', fragment, year, month, day),
  plantPrintPage: (row, year, month, day) => json('plantPrintPage', undefined, row, year, month, day),
  shownNames: (mine, onlyMine) => json('shownNames', undefined, mine, onlyMine),
  plantPrintName: (row) => text('plantPrintName', undefined, row),
  overviewShown: (mine, onlyMine) => json('overviewShown', undefined, mine, onlyMine),
  myPlantsRow: (mine, year, month, day) => json('myPlantsRow', undefined, mine, year, month, day),
  overviewWords: (year, month, day) => json('overviewWords', undefined, year, month, day),
  overviewFragment: (mine, onlyMine) => text('overviewFragment', undefined, mine, onlyMine),
  parseOverviewFragment: (fragment) => json('parseOverviewFragment', fragment),
  overviewInks: (pageText) => json('overviewInks', undefined, pageText),
  myPlantsCalendar: (mine, ...made) => text('myPlantsCalendar', undefined, mine, ...made),
  todayInTheAir: (mine, year, month, day) => json('todayInTheAir', undefined, mine, year, month, day),
  diaryDays: (days) => json('diaryDays', dayLines(days)),
  // Bytes, its byte order mark and all, copied out of the core's memory.
  diaryCsv: (days) => ask('diaryCsv', dayLines(days)).slice(),
  diaryTexts: () => json('diaryTexts'),
  diaryPrintPage: (days, mine, year, month, day) => json('diaryPrintPage', dayLines(days), mine, year, month, day),
  diaryImport: (bytes) => json('diaryImport', bytes),
  diarySummary: (days, mine) => json('diarySummary', dayLines(days), mine),
  diarySaved: (date, question, grade) => text('diarySaved', date, question, grade),
  diaryDeletedDay: (date) => text('diaryDeletedDay', date),
  diaryDeletedAll: (days) => text('diaryDeletedAll', undefined, days),
};
const windowArea = document.getElementById('window');
const labels = [...document.querySelectorAll('.label')];
const swatches = [...document.querySelectorAll('.label.swatch')];
const cells = [...document.querySelectorAll('.cell')];
const marker = document.querySelector('.today');
const list = document.querySelector('[role="listbox"]');
const options = [...list.querySelectorAll('[role="option"]')];
const information = document.querySelector('.information');
const seasonLine = document.querySelector('.words .season');
const pointedLine = document.querySelector('.words .pointed');
const calendarTitle = document.title;

// The page's own text colour as 0xRRGGBB: the core chooses every caption's ink against it.
function textColour() {
  const [r, g, b] = getComputedStyle(document.body).color.match(/\d+(\.\d+)?/g).map(Number);
  return (Math.round(r) << 16) | (Math.round(g) << 8) | Math.round(b);
}
function colour(e, background, ink) {
  e.style.backgroundColor = background;
  e.style.color = ink;
  e.style.borderColor = ink;
}

// What the core's painting reads and sets through its view.
let selected = -1;
let pageText = textColour();
const view = {
  textColour: () => pageText,
  selectedRow: () => selected,
  setCellColour: (period, background, ink) => colour(cells[period], background, ink),
  setSwatchColour: (swatch, background, ink) => colour(swatches[swatch], background, ink),
};

// Today, as the wall clock has it, in local time.
let today = null;
function readToday() {
  const now = new Date();
  return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
}
const sameDay = (a, b) => a && b && a.year === b.year && a.month === b.month && a.day === b.day;

// Every word that follows the date or the selection.
function describe() {
  const words = core.words(selected, today.year, today.month, today.day);
  words.cells.forEach((cell, period) => {
    cells[period].setAttribute('aria-label', cell.name);
    cells[period].title = cell.tooltip;
  });
  words.plants.forEach((plant, row) => {
    options[row].title = plant.tooltip;
    options[row].setAttribute('aria-description', plant.description);
  });
  const period = words.todayPeriod;
  marker.hidden = period < 0 || period >= cells.length;
  if (!marker.hidden) {
    marker.dataset.period = period;
    marker.setAttribute('aria-label', words.today);
    marker.dataset.written = words.todayTooltip;
  }
  showWords();
  if (!overviewArea.hidden) describeOverview();
}

// A touch screen shows no tooltip: under the window stand, in their written form, the chosen
// plant's season and the words of the last part of the calendar that was tapped or clicked.
// A screen reader has heard both already, spoken, from the parts themselves.
let pointed = null;
const writtenWords = (e) => e.title || e.dataset.written || e.getAttribute('aria-label') || e.textContent;
function showLine(line, text) {
  line.textContent = text;
  line.hidden = text === '';
}
// The chosen plant's seasons as a file for the user's own calendar, which reminds them a week
// before each season starts.
const calendarLine = document.querySelector('.words .calendar-file');
const calendarLink = calendarLine.querySelector('a');
function showWords() {
  showLine(seasonLine, selected >= 0 ? options[selected].title : '');
  calendarLine.hidden = selected < 0;
  if (selected >= 0) {
    calendarLink.href = options[selected].dataset.calendar;
    calendarLink.textContent = options[selected].dataset.calendarText;
    calendarLink.setAttribute('aria-label', options[selected].dataset.calendarName);
  }
  showLine(pointedLine, pointed && !(pointed === marker && marker.hidden) ? writtenWords(pointed) : '');
}
windowArea.addEventListener('click', (event) => {
  const part = event.target.closest('.cell, .label.month, .label.half, .label.swatch, .today');
  if (!part) return;
  pointed = part;
  showWords();
});

// The date is read again just after the next day begins, at least once a minute (a wall clock
// that is set shows within it), never more than once a second, and whenever the page is seen again.
const afterMidnight = 50;
const shortestWait = 1000;
const longestWait = 60000;
let timer = 0;
function readTodayAndRearm() {
  clearTimeout(timer);
  const now = new Date();
  const nextDay = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  const wait = Math.min(Math.max(nextDay - now + afterMidnight, shortestWait), longestWait);
  timer = setTimeout(readTodayAndRearm, wait);
  const date = readToday();
  if (sameDay(date, today)) return;
  today = date;
  describe();
}

function select(row, { updateAddress = true } = {}) {
  if (row < 0 || row >= options.length) return;
  if (selected >= 0) options[selected].setAttribute('aria-selected', 'false');
  selected = row;
  const option = options[row];
  option.setAttribute('aria-selected', 'true');
  list.setAttribute('aria-activedescendant', option.id);
  option.scrollIntoView({ block: 'nearest' });
  core.paintPeriods(view);
  describe();
  printButton.setAttribute('aria-label', core.plantPrintName(selected));
  if (updateAddress) addressFollows();
}

// The address names the chosen plant. Browsers refuse history.replaceState past about a
// hundred calls in ten seconds (WebKit) and say so in the console, which a held arrow key
// reaches: the address is written at once, then at most once in each interval, the last
// choice always.
const addressInterval = 250;
let addressWritten = -Infinity;
let addressTimer = 0;
function writeAddress() {
  addressTimer = 0;
  addressWritten = performance.now();
  const fragment = `#${encodeURIComponent(options[selected].textContent)}`;
  if (location.hash !== fragment) history.replaceState(null, '', fragment);
}
function addressFollows() {
  if (addressTimer) return;
  const wait = addressWritten + addressInterval - performance.now();
  if (wait <= 0) writeAddress();
  else addressTimer = setTimeout(writeAddress, wait);
}

// Whole options the list shows at once, less one: Page Up and Page Down move by that many.
function pageSize() {
  const height = options[0].getBoundingClientRect().height;
  return Math.max(1, Math.floor(list.clientHeight / height) - 1);
}

list.addEventListener('keydown', (event) => {
  if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
  const last = options.length - 1;
  const none = selected < 0;
  const moves = {
    ArrowDown: () => (none ? 0 : selected + 1),
    ArrowUp: () => (none ? 0 : selected - 1),
    Home: () => 0,
    End: () => last,
    PageDown: () => (none ? 0 : selected + pageSize()),
    PageUp: () => (none ? 0 : selected - pageSize()),
  };
  const move = moves[event.key];
  if (!move) return;
  event.preventDefault();
  const row = Math.min(Math.max(move(), 0), last);
  if (row !== selected) select(row);
});
list.addEventListener('click', (event) => {
  const option = event.target.closest('[role="option"]');
  if (option) select(options.indexOf(option));
});

// A link names a plant in its fragment (#Дъб, as the browser encodes it). Anything else selects
// nothing.
const longestFragment = 200;
function plantOfAddress() {
  const fragment = location.hash.slice(1);
  if (fragment.length === 0 || fragment.length > longestFragment) return -1;
  try {
    return core.plantRow(decodeURIComponent(fragment));
  } catch {
    return -1; // not a well-formed escape
  }
}
window.addEventListener('hashchange', () => {
  if (showView()) return;
  const row = plantOfAddress();
  if (row >= 0) select(row, { updateAddress: false });
});

// A new colour scheme brings a new text colour: every caption's ink is chosen again.
function inkAgain() {
  pageText = textColour();
  core.labelPaints(pageText).forEach((paint, n) => {
    if (paint) colour(labels[n], paint.background, paint.ink);
  });
  windowArea.style.setProperty('--window-ink', core.markerInk(pageText));
  core.colourLegend(view);
  core.paintPeriods(view);
  const inks = core.overviewInks(pageText);
  monthHeads.forEach((head, month) => colour(head, inks.months[month].background, inks.months[month].ink));
  halfHeads.forEach((head, period) => colour(head, inks.halves[period].background, inks.halves[period].ink));
}
matchMedia('(prefers-color-scheme: dark)').addEventListener('change', inkAgain);
matchMedia('(forced-colors: active)').addEventListener('change', inkAgain);

// The page on paper, from the calendar and the overview: the overview of my plants (the set the overview keeps in
// the address and on this device), or of every plant when none are chosen, dated today, as the
// core lays out the printed sheet. Drawn as an SVG just before the browser prints (Ctrl+P, the
// print button or the browser's menu), so that its colours print with background graphics off;
// the screen's parts are not printed.
const printPage = document.querySelector('.print-page');
const svgSpace = 'http://www.w3.org/2000/svg';
function svgElement(name, attributes) {
  const e = document.createElementNS(svgSpace, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  return e;
}
// The sheet is what the screen shows: the overview's rows as shown; the calendar's plant (every
// plant where none is chosen); while the diary shows, the allergist's sheet, the diary beside my
// plants' calendar. The tab's title names the PDF a browser saves, as the desktop names it.
let titleOnScreen = '';
function sheetOnScreen(date) {
  if (!diaryArea.hidden) return core.diaryPrintPage(allDays(), address.mine, date.year, date.month, date.day);
  if (!overviewArea.hidden) return core.printPage(overviewFragment().slice(1), date.year, date.month, date.day);
  return selected >= 0 ? core.plantPrintPage(selected, date.year, date.month, date.day)
    : core.printPage(overviewFragmentName, date.year, date.month, date.day);
}
function drawPrintPage() {
  const date = readToday();
  const sheet = sheetOnScreen(date);
  titleOnScreen = document.title;
  if (sheet.title) document.title = sheet.title;
  const svg = svgElement('svg', { viewBox: sheet.viewBox, width: sheet.width, height: sheet.height });
  for (const box of sheet.boxes) {
    if (box.fill || box.outlined) {
      svg.append(svgElement('rect', {
        x: box.left, y: box.top, width: box.width, height: box.height,
        fill: box.fill ?? 'none',
        ...(box.outlined ? { stroke: sheet.lineInk, 'stroke-width': sheet.lineWidth } : {}),
      }));
    }
    if (box.text === '') continue;
    const text = svgElement('text', {
      x: box.centred ? box.left + box.width / 2 : box.left + sheet.inset,
      y: box.top + box.height / 2,
      'font-size': box.size,
      'font-weight': box.bold ? 'bold' : 'normal',
      'text-anchor': box.centred ? 'middle' : 'start',
      'dominant-baseline': 'central',
      fill: box.ink,
    });
    text.textContent = box.text;
    svg.append(text);
  }
  printPage.replaceChildren(svg);
}
window.addEventListener('beforeprint', drawPrintPage);
window.addEventListener('afterprint', () => {
  if (titleOnScreen) document.title = titleOnScreen;
  titleOnScreen = '';
});
// The button stands from the first paint, so that nothing below it moves when the script comes.
const printButton = document.querySelector('.words .print');
printButton.addEventListener('click', () => window.print());
printButton.setAttribute('aria-label', core.plantPrintName(-1));
printButton.disabled = false;

// The overview of every plant, with the user's own set of them, "my plants". Its table, colours
// and signs were written by the build; here it follows the date, the set and the address.
const overviewArea = document.getElementById('overview');
const diaryArea = document.getElementById('diary');
const overviewHeading = document.getElementById('overview-title');
const chartRows = new Map([...overviewArea.querySelectorAll('.chart tbody tr')].map((tr) => [Number(tr.dataset.row), tr]));
const plantRowCells = (tr) => [...tr.querySelectorAll('td')];
const mineRow = chartRows.get(-1);
const choices = [...overviewArea.querySelectorAll('.mine-choice')];
const onlyMineBox = document.getElementById('only-mine');
const clearButton = overviewArea.querySelector('.clear-mine');
const hint = overviewArea.querySelector('.overview-hint');
const overviewPointed = overviewArea.querySelector('.overview-words .pointed');
const keepButton = overviewArea.querySelector('.keep-mine');
const mineCalendar = overviewArea.querySelector('.mine-calendar');
const overviewPrint = overviewArea.querySelector('.overview-print');
const toOverview = document.querySelector('.to-overview');
const toCalendar = overviewArea.querySelector('.to-calendar');
const monthHeads = [...overviewArea.querySelectorAll('th.month-head')];
const halfHeads = [...overviewArea.querySelectorAll('th.half-head')];
const marks = [...overviewArea.querySelectorAll('tfoot td[data-period]')];
const nowWritten = overviewArea.querySelector('.overview-now .written');
const nowSpoken = overviewArea.querySelector('.overview-now .spoken');

// The set is kept in the address, and on this device alone for the next visit from the home
// screen, where the app opens with no address of its own.
// A link shows its own set, and is no decision: the device keeps the user's set until they
// change the set shown, or keep the link's.
const keptSet = 'pollen-calendar my plants';
const overviewFragmentName = core.overviewFragment(0, false);
let keptAddress = { mine: 0, onlyMine: false };
try {
  const kept = core.parseOverviewFragment(localStorage.getItem(keptSet) ?? '');
  if (kept) keptAddress = kept;
} catch {
  // no storage here: the address alone keeps the set
}
let address = keptAddress;
const sameAddress = (a, b) => a.mine === b.mine && a.onlyMine === b.onlyMine;
let overviewDate = null;

function overviewFragment() {
  return `#${core.overviewFragment(address.mine, address.onlyMine)}`;
}
// Read as the calendar's own links are: a chat program writes the comma and the semicolon of a
// shared link as %2C and %3B.
function overviewOfAddress() {
  const fragment = location.hash.slice(1);
  if (fragment.length > longestFragment) return null;
  try {
    return core.parseOverviewFragment(decodeURIComponent(fragment));
  } catch {
    return null; // not a well-formed escape
  }
}
const named = (e, words) => {
  e.setAttribute('aria-label', words.name);
  e.dataset.written = words.tooltip || words.name;
};

// Every plant's words follow the date: today's half-month is said in its cells.
function describeOverview() {
  if (sameDay(overviewDate, today)) return;
  overviewDate = today;
  const words = core.overviewWords(today.year, today.month, today.day);
  words.rows.forEach((row) => {
    const tr = chartRows.get(row.row);
    plantRowCells(tr).forEach((td, period) => named(td, row.cells[period]));
    const choice = choices[row.row];
    choice.setAttribute('aria-description', row.header.description);
    tr.querySelector('th').dataset.written = row.header.tooltip;
  });
  marks.forEach((mark, period) => mark.classList.toggle("is-today", period === words.todayPeriod));
  showMine();
  scrollToToday();
}

// The chosen plants: their checkboxes, their own row and which rows show.
function showMine() {
  choices.forEach((choice, row) => {
    choice.checked = (address.mine & (1 << row)) !== 0;
  });
  const none = address.mine === 0;
  onlyMineBox.checked = address.onlyMine && !none;
  onlyMineBox.disabled = none;
  clearButton.disabled = none;
  hint.hidden = !none;
  const shown = new Set(core.overviewShown(address.mine, address.onlyMine));
  chartRows.forEach((tr, row) => {
    tr.hidden = !shown.has(row);
  });
  const mine = today && core.myPlantsRow(address.mine, today.year, today.month, today.day);
  if (mine) {
    plantRowCells(mineRow).forEach((td, period) => {
      const cell = mine.cells[period];
      td.dataset.level = cell.level;
      td.firstChild.textContent = cell.sign;
      named(td, cell);
    });
    const header = mineRow.querySelector('th');
    header.setAttribute('aria-description', mine.header.description);
    header.dataset.written = mine.header.tooltip;
  }
  toOverview.href = overviewFragment();
  mineCalendar.hidden = none;
  keepButton.hidden = sameAddress(address, keptAddress);
  const names = core.shownNames(address.mine, address.onlyMine);
  overviewHeading.textContent = names.heading;
  overviewPrint.setAttribute('aria-label', names.print);
  if (!overviewArea.hidden) document.title = names.title;
  if (today) {
    const now = core.todayInTheAir(address.mine, today.year, today.month, today.day);
    nowWritten.textContent = now.written;
    nowSpoken.textContent = now.spoken;
  }
}

// My plants' calendar file, made here by the core when it is asked for, so that it needs no
// server and works offline as each plant's file does; stamped as the site's files are.
let mineCalendarUrl = '';
mineCalendar.addEventListener('click', () => {
  const made = new Date(Number(mineCalendar.dataset.created) * 1000);
  const text = core.myPlantsCalendar(address.mine, made.getUTCFullYear(), made.getUTCMonth() + 1, made.getUTCDate(),
    made.getUTCHours(), made.getUTCMinutes(), made.getUTCSeconds());
  if (mineCalendarUrl) URL.revokeObjectURL(mineCalendarUrl);
  mineCalendarUrl = URL.createObjectURL(new Blob([text], { type: 'text/calendar' }));
  mineCalendar.href = mineCalendarUrl;
});

// The address follows the set shown; the device keeps it where the user chose it.
function keepAddress({ onDevice = true } = {}) {
  const fragment = overviewFragment();
  if (location.hash !== fragment) history.replaceState(history.state, '', fragment);
  if (!onDevice) return;
  keptAddress = address;
  try {
    localStorage.setItem(keptSet, fragment.slice(1));
  } catch {
    // the address alone keeps it
  }
}
// What a click on "Изчистване на избора" cleared, until the set changes again.
const undoClear = overviewArea.querySelector('.undo-clear');
let clearedAddress = null;
function changeMine(change) {
  change();
  if (address.mine === 0) address.onlyMine = false;
  clearedAddress = null;
  undoClear.hidden = true;
  keepAddress();
  showMine();
}
overviewArea.addEventListener('change', (event) => {
  const choice = event.target.closest('.mine-choice');
  if (choice) {
    changeMine(() => { address.mine ^= 1 << Number(choice.value); });
    // A row that hides under the user's hand takes the focus to the next row's choice, or to
    // "Само моите растения" where no row follows.
    const row = choice.closest('tr');
    if (row.hidden) {
      const next = [...chartRows.values()].find((tr) => !tr.hidden && tr.dataset.row !== '-1'
        && Number(tr.dataset.row) > Number(row.dataset.row));
      (next ? next.querySelector('.mine-choice') : onlyMineBox).focus();
    }
  } else if (event.target === onlyMineBox) changeMine(() => { address.onlyMine = onlyMineBox.checked; });
});
clearButton.addEventListener('click', () => {
  const before = address;
  changeMine(() => { address = { mine: 0, onlyMine: false }; });
  // One tap must not lose the set for good: it can be brought back until the next change.
  clearedAddress = before;
  undoClear.hidden = false;
  // The button goes grey with nothing to clear: the focus stays in the chart's first choice.
  choices[0].focus();
});
keepButton.addEventListener('click', () => {
  keepAddress();
  showMine();
  clearButton.focus();
});
overviewPrint.addEventListener('click', () => window.print());
undoClear.addEventListener('click', () => {
  const before = clearedAddress;
  if (!before) return;
  changeMine(() => { address = before; });
  clearButton.focus();
});

// A tap or click on a cell or a header shows its written words under the table.
overviewArea.addEventListener('click', (event) => {
  const part = event.target.closest('.chart tbody td, .chart th, .chart tfoot td.is-today');
  if (!part) return;
  const text = part.closest('tfoot') ? marker.dataset.written : part.dataset.written;
  showLine(overviewPointed, text ?? '');
});

// The chart opens at today: today's half-month in sight, and the month before it where there is
// room, beside the plants' names, which stay in sight.
const chartArea = overviewArea.querySelector('.chart-area');
function scrollToToday() {
  const period = marks.findIndex((mark) => mark.classList.contains('is-today'));
  if (overviewArea.hidden || period < 0) return;
  const names = overviewArea.querySelector('.chart tbody th').getBoundingClientRect().width;
  const origin = chartArea.getBoundingClientRect().left - chartArea.scrollLeft;
  const at = (p) => halfHeads[p].getBoundingClientRect();
  const todayLeft = at(period).left - origin;
  const todayRight = at(period).right - origin;
  const monthBefore = at(Math.max(0, period - (period % 2) - 2)).left - origin;
  const room = chartArea.clientWidth - names;
  chartArea.scrollLeft = Math.max(0, todayRight - monthBefore <= room ? monthBefore - names : todayLeft - names);
  showScrollSigns();
}
matchMedia('(orientation: portrait)').addEventListener('change', scrollToToday);

// A sign at each edge the chart scrolls past.
const moreSigns = Object.fromEntries([...overviewArea.querySelectorAll('.more-sign')].map((e) => [e.dataset.side, e]));
function showScrollSigns() {
  const beyond = chartArea.scrollWidth - chartArea.clientWidth;
  moreSigns.before.hidden = chartArea.scrollLeft <= 1;
  moreSigns.after.hidden = chartArea.scrollLeft >= beyond - 1;
}
chartArea.addEventListener('scroll', showScrollSigns, { passive: true });
new ResizeObserver(showScrollSigns).observe(chartArea);

// Which view the address asks for: the overview for its fragment, the diary for its own, else
// the calendar.
function showView() {
  const asked = overviewOfAddress();
  const diaryAsked = !asked && location.hash === diaryFragment;
  const wasOverview = !overviewArea.hidden;
  const wasDiary = !diaryArea.hidden;
  windowArea.hidden = Boolean(asked) || diaryAsked;
  overviewArea.hidden = !asked;
  diaryArea.hidden = !diaryAsked;
  // The view shown before the script came is the page's to keep now.
  delete document.documentElement.dataset.view;
  document.title = diaryAsked ? diaryHeading.textContent : calendarTitle;
  if (asked) {
    // A link that names no plant shows the set this device keeps.
    address = asked.mine === 0 ? keptAddress : asked;
    describeOverview();
    showMine();
    keepAddress({ onDevice: false });
  }
  if (asked && !wasOverview) overviewHeading.focus({ preventScroll: true });
  if (asked) scrollToToday();
  if (diaryAsked && !wasDiary) {
    openDiary();
    diaryHeading.focus({ preventScroll: true });
  }
  if (!asked && !diaryAsked && (wasOverview || wasDiary)) (selected >= 0 ? list : information).focus({ preventScroll: true });
  return Boolean(asked) || diaryAsked;
}

// One click from the calendar: a new entry in the history, so that Back returns to it; and
// from there back to the calendar, the same way.
toOverview.addEventListener('click', (event) => {
  event.preventDefault();
  history.pushState({ fromCalendar: true }, '', overviewFragment());
  showView();
});
toCalendar.addEventListener('click', (event) => {
  if (!history.state?.fromCalendar) return;
  event.preventDefault();
  history.back();
});
// The diary, from the calendar or the overview: an entry of its own in the history.
for (const link of document.querySelectorAll('.to-diary')) {
  link.addEventListener('click', (event) => {
    event.preventDefault();
    history.pushState({ fromView: location.hash }, '', diaryFragment);
    showView();
  });
}
window.addEventListener('popstate', showView);

// The symptom diary: one record a day in the browser's own database on this device, never
// sent anywhere. Every answer is kept at once and the page says so; when the browser cannot
// keep it, the page says that, the answers stay on screen and in memory, and the file offers
// a copy of all of it. The core scores, words and writes the file; here the page asks and keeps.
const diaryFragment = `#${diaryArea.id}`;
const diaryHeading = document.getElementById('diary-title');
const dayInput = document.getElementById('diary-date');
const questionSets = [...diaryArea.querySelectorAll('.diary-entry .question')];
const diaryStatus = diaryArea.querySelector('.diary-status');
const problem = diaryArea.querySelector('.diary-problem');
const problemWords = problem.querySelector('.diary-problem-words');
const persistNote = diaryArea.querySelector('.diary-persist');
const dayList = diaryArea.querySelector('.diary-days');
const noDays = diaryArea.querySelector('.diary-none');
const tooFew = diaryArea.querySelector('.diary-too-few');
const matchList = diaryArea.querySelector('.diary-matches');
const undoButton = diaryArea.querySelector('.diary-undo');
const importInput = diaryArea.querySelector('.diary-import input');
const diaryWords = core.diaryTexts();
const answersOf = (record) => record?.answers ?? null;
const answerCount = questionSets.length;
const longestBack = 366; // days: a year back, and its leap day

const diaryBase = { name: 'pollen-calendar diary', version: 1, days: 'days' };
let diaryOpening = null;
// Every recorded day by its date, as the database last gave it, with the days it could not
// keep laid over them: what the page shows and the file holds.
let keptDays = new Map();
const unkept = new Map();
// Other tabs of the diary hear of each change; a browser that keeps no site data refuses the
// channel too, and the diary then says that it cannot keep anything.
let channel = null;
try {
  channel = new BroadcastChannel(diaryBase.name);
} catch {
  // no channel: no other tab can keep a diary here either
}

function isoDay(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}
function dayRange() {
  const now = new Date();
  const first = new Date(now.getFullYear(), now.getMonth(), now.getDate() - longestBack + 1);
  return { first: isoDay(first), last: isoDay(now) };
}

// The database, opened once the diary is first shown: a page that never shows it keeps nothing.
function database() {
  if (!diaryOpening) {
    diaryOpening = new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open(diaryBase.name, diaryBase.version);
      } catch (error) {
        reject(error);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(diaryBase.days, { keyPath: 'date' });
      request.onsuccess = () => {
        const db = request.result;
        // A later version of the page in another tab takes the database over.
        db.onversionchange = () => db.close();
        resolve(db);
      };
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new DOMException('blocked', 'InvalidStateError'));
    });
    diaryOpening.catch(() => { diaryOpening = null; });
  }
  return diaryOpening;
}
function inStore(mode, work) {
  return database().then((db) => new Promise((resolve, reject) => {
    const transaction = db.transaction(diaryBase.days, mode);
    const result = work(transaction.objectStore(diaryBase.days));
    transaction.oncomplete = () => resolve(result?.result);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error ?? new DOMException('aborted', 'AbortError'));
  }));
}

function allDays() {
  return [...new Map([...keptDays, ...unkept]).values()];
}
function saidFailure(error) {
  const full = error?.name === 'QuotaExceededError';
  problemWords.textContent = full ? diaryWords.storageFull : diaryWords.storageFailed;
  problem.hidden = false;
}
function saidKept() {
  if (unkept.size === 0) problem.hidden = true;
}

async function readDays() {
  try {
    const records = await inStore('readonly', (store) => store.getAll());
    keptDays = new Map(records.map((record) => [record.date, record]));
    saidKept();
  } catch (error) {
    saidFailure(error);
  }
  showDays();
}

// The days the diary holds, most recent first, each with its scores; and how they match.
function showDays() {
  const days = core.diaryDays(allDays());
  const { first } = dayRange();
  dayList.replaceChildren(...days.filter((day) => day.date >= first).reverse().map((day) => {
    const item = document.createElement('li');
    const choose = document.createElement('button');
    choose.type = 'button';
    choose.dataset.date = day.date;
    choose.textContent = day.words;
    item.append(choose);
    return item;
  }));
  noDays.hidden = days.length > 0;
  const summary = core.diarySummary(allDays(), address.mine);
  tooFew.textContent = summary.tooFew;
  tooFew.hidden = summary.tooFew === '';
  matchList.replaceChildren(...summary.matches.map((words) => {
    const item = document.createElement('li');
    item.textContent = words;
    return item;
  }));
  showAnswers();
}

// The chosen day's answers in its choices; none chosen for a day not yet recorded.
function showAnswers() {
  const answers = answersOf(unkept.get(dayInput.value) ?? keptDays.get(dayInput.value));
  questionSets.forEach((set, question) => {
    for (const choice of set.querySelectorAll('input')) choice.checked = answers !== null && Number(choice.value) === answers[question];
  });
}

let persistAsked = false;
function askToKeep() {
  if (persistAsked || !navigator.storage?.persist) return;
  persistAsked = true;
  navigator.storage.persisted()
    .then((kept) => kept || navigator.storage.persist())
    .then((kept) => { persistNote.hidden = kept; })
    .catch(() => { persistNote.hidden = false; });
}

// The status says each change once, in the words a voice says, which read as well to the eye:
// a status whose text does not change is not announced again, so it is emptied first, and
// filled a moment later, once a screen reader has said the choice that changed.
const statusDelay = 300; // ms
let statusTimer = 0;
function told(words) {
  clearTimeout(statusTimer);
  diaryStatus.textContent = '';
  statusTimer = setTimeout(() => { diaryStatus.textContent = words; }, statusDelay);
}
function othersTold() {
  channel?.postMessage('changed');
}
async function keep(records, words) {
  for (const record of records) unkept.set(record.date, record);
  showDays();
  try {
    await inStore('readwrite', (store) => { for (const record of records) store.put(record); });
    for (const record of records) {
      keptDays.set(record.date, record);
      if (unkept.get(record.date) === record) unkept.delete(record.date);
    }
    saidKept();
    told(words);
    othersTold();
    askToKeep();
  } catch (error) {
    saidFailure(error);
  }
  showDays();
}

// An answer: the day's record with it, the other questions as they were, or none where the day
// is new ("0"); kept at once.
diaryArea.querySelector('.diary-entry').addEventListener('change', (event) => {
  const set = event.target.closest('.question');
  if (!set || event.target.type !== 'radio' || !dayInput.value) return;
  const question = questionSets.indexOf(set);
  const grade = Number(event.target.value);
  const before = answersOf(unkept.get(dayInput.value) ?? keptDays.get(dayInput.value)) ?? Array(answerCount).fill(0);
  const answers = before.slice();
  answers[question] = grade;
  undoButton.hidden = true;
  keep([{ date: dayInput.value, answers }], core.diarySaved(dayInput.value, question, grade));
});
// A choice the day already holds (a new day's other questions start at none) changes nothing:
// a tap on it says that it is kept all the same.
diaryArea.querySelector('.diary-entry').addEventListener('click', (event) => {
  const set = event.target.closest('.question');
  if (!set || event.target.type !== 'radio') return;
  const kept = keptDays.get(dayInput.value);
  const question = questionSets.indexOf(set);
  if (!unkept.has(dayInput.value) && kept && kept.answers[question] === Number(event.target.value)) {
    told(core.diarySaved(dayInput.value, question, kept.answers[question]));
  }
});
diaryArea.querySelector('.diary-entry').addEventListener('submit', (event) => event.preventDefault());

function chooseDay(date) {
  const { first, last } = dayRange();
  dayInput.min = first;
  dayInput.max = last;
  dayInput.value = date < first || date > last ? last : date;
  showAnswers();
}
dayInput.addEventListener('change', () => chooseDay(dayInput.value || dayRange().last));
dayList.addEventListener('click', (event) => {
  const choose = event.target.closest('button[data-date]');
  if (!choose) return;
  chooseDay(choose.dataset.date);
  questionSets[0].querySelector('input').focus();
});

// Deleting asks nothing: it can be undone, until the next change.
let undoable = [];
async function remove(dates, words) {
  undoable = dates.map((date) => keptDays.get(date) ?? unkept.get(date)).filter(Boolean);
  for (const date of dates) unkept.delete(date);
  try {
    await inStore('readwrite', (store) => { for (const date of dates) store.delete(date); });
    for (const date of dates) keptDays.delete(date);
    undoButton.hidden = undoable.length === 0;
    told(words);
    othersTold();
  } catch (error) {
    saidFailure(error);
  }
  showDays();
}
diaryArea.querySelector('.diary-delete-day').addEventListener('click', () => {
  if (!keptDays.has(dayInput.value) && !unkept.has(dayInput.value)) return;
  remove([dayInput.value], core.diaryDeletedDay(dayInput.value));
});
diaryArea.querySelector('.diary-delete-all').addEventListener('click', () => {
  const dates = allDays().map((day) => day.date);
  if (dates.length > 0) remove(dates, core.diaryDeletedAll(dates.length));
});
undoButton.addEventListener('click', () => {
  const records = undoable;
  undoable = [];
  undoButton.hidden = true;
  keep(records, diaryWords.undone);
  dayInput.focus();
});

// The file: every day the page holds, kept or not; made by the core, as bytes, so that its
// byte order mark stays.
let fileUrl = '';
function download() {
  if (fileUrl) URL.revokeObjectURL(fileUrl);
  fileUrl = URL.createObjectURL(new Blob([core.diaryCsv(allDays())], { type: 'text/csv;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = fileUrl;
  link.download = diaryWords.fileName;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
}
for (const button of diaryArea.querySelectorAll('.diary-download, .diary-download-now')) button.addEventListener('click', download);

// A file taken back is merged by date, whole or not at all; a refusal says its line and why.
importInput.addEventListener('change', async () => {
  const file = importInput.files?.[0];
  importInput.value = '';
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  const result = core.diaryImport(bytes);
  if (result.error) {
    told(result.error);
    return;
  }
  const taken = result.taken.map(({ date, answers }) => ({ date, answers }));
  undoButton.hidden = true;
  keep(taken, result.words);
});

// Another tab of the diary changed it: shown here too.
channel?.addEventListener('message', () => {
  if (!diaryArea.hidden) readDays();
});

diaryArea.querySelector('.diary-print').addEventListener('click', () => window.print());

function openDiary() {
  if (!dayInput.value) chooseDay(dayRange().last);
  else chooseDay(dayInput.value);
  readDays();
}

// What the window does on load: the legend's colours and the strip, then today.
inkAgain();
readTodayAndRearm();
for (const event of ['focus', 'pageshow']) window.addEventListener(event, readTodayAndRearm);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible') readTodayAndRearm();
});
// A link to a plant opens with the focus on it in the list, which is what a screen reader then
// announces; any other page opens in the text, as the window does.
// A link to the overview opens it, with the focus on its heading.
if (!showView()) {
  select(plantOfAddress(), { updateAddress: false });
  toOverview.href = overviewFragment();
  if (document.activeElement === document.body) (selected >= 0 ? list : information).focus({ preventScroll: true });
}
document.documentElement.classList.add('ready');

// Where the browser keeps no service workers (a private window, say), the page works as it is,
// online only; on a page that is not secure (plain HTTP from a host) it says so.
if (!isSecureContext) document.querySelector('.words .online-only').hidden = false;
// A browser set to keep no site data keeps no worker either, and would only log the refusal.
if ('serviceWorker' in navigator && navigator.cookieEnabled) navigator.serviceWorker.register('sw.js').catch(() => {});
