// The page: it lays out what the core gives, takes the user's input, and hands itself to the
// core's painting as its view. Every text, colour, position and rule comes from the core.
import loadCalendar from './core.js';

const core = await loadCalendar();
const area = document.getElementById('window');

// The page's own text colour as 0xRRGGBB: the core chooses every caption's ink against it.
function textColour() {
  const [r, g, b] = getComputedStyle(document.body).color.match(/\d+(\.\d+)?/g).map(Number);
  return (Math.round(r) << 16) | (Math.round(g) << 8) | Math.round(b);
}

function element(kind, className, parent = area) {
  const e = document.createElement(kind);
  e.className = className;
  parent.append(e);
  return e;
}

// Where a thing stands at the desktop's size (CSS pixels at 96 dpi), and where it goes in the
// narrow layout's grid: `group` 0 for January to June, 1 for July to December.
function place(e, rect) {
  for (const [key, value] of Object.entries(rect)) e.style.setProperty(`--${key}`, `${value}px`);
}
function placeInStrip(e, row, column, span = 1) {
  e.style.setProperty('--strip-row', row);
  e.style.setProperty('--strip-column', `${column} / span ${span}`);
}
function colour(e, paint) {
  e.style.backgroundColor = paint.background;
  e.style.color = paint.ink;
  e.style.borderColor = paint.ink;
}

let facts = core.calendar(textColour());
document.title = facts.caption;
place(area, facts.area);
area.style.backgroundColor = facts.background;

// The narrow layout's grid: the title in its first row, then each half of the year in four
// rows (months, half-months, cells, today's mark), then the list beside the legend.
const halfYear = facts.periodCount / 2;
const stripRows = 4;
const stripRow = (period, row) => 2 + Math.floor(period / halfYear) * stripRows + row;
const legendRow = 10;

const labels = facts.labels.map((label) => {
  const e = element('div', `label ${label.role}`);
  e.textContent = label.text;
  place(e, label.rect);
  e.style.textAlign = label.align;
  if (label.name) {
    // A header is announced by what it stands for, not by its numeral.
    e.setAttribute('role', 'img');
    e.setAttribute('aria-label', label.name);
  }
  if (label.tooltip) e.title = label.tooltip;
  if (label.description) e.setAttribute('aria-description', label.description);
  if (label.role === 'month') {
    const first = label.index * facts.periodsPerMonth;
    placeInStrip(e, stripRow(first, 0), (first % halfYear) + 1, facts.periodsPerMonth);
  } else if (label.role === 'half') {
    placeInStrip(e, stripRow(label.index, 1), (label.index % halfYear) + 1);
  } else if (label.role === 'swatch') {
    e.style.setProperty('--legend-row', legendRow + 1 + label.index);
  } else if (label.role === 'legendHeading') {
    e.style.setProperty('--legend-row', legendRow);
  }
  return e;
});
const swatches = facts.labels
  .map((label, n) => [label, labels[n]])
  .filter(([label]) => label.role === 'swatch')
  .sort(([a], [b]) => a.index - b.index)
  .map(([, e]) => e);

const cells = facts.cells.map((cell, period) => {
  const e = element('div', 'cell');
  e.setAttribute('role', 'img');
  e.setAttribute('aria-description', cell.description);
  place(e, cell.rect);
  placeInStrip(e, stripRow(period, 2), (period % halfYear) + 1);
  return e;
});

const marker = element('div', 'today');
marker.setAttribute('role', 'img');
// Its tooltip says what its name says: no description, or a screen reader would say it twice.
marker.setAttribute('aria-description', '');
marker.hidden = true;

const list = element('div', 'plants');
list.id = 'plants';
list.setAttribute('role', 'listbox');
list.setAttribute('aria-label', facts.plantListName);
list.tabIndex = 0;
place(list, facts.plantList);
const options = facts.plants.map((name, row) => {
  const e = element('div', 'plant', list);
  e.id = `plant-${row}`;
  e.setAttribute('role', 'option');
  e.setAttribute('aria-selected', 'false');
  e.textContent = name;
  return e;
});

const information = element('textarea', 'information');
information.readOnly = true;
information.setAttribute('aria-label', facts.informationTextName);
information.spellcheck = false;
information.value = facts.information;
place(information, facts.informationText);

// What the core's painting reads and sets through its view.
let selected = -1;
let pageText = textColour();
const view = {
  textColour: () => pageText,
  selectedRow: () => selected,
  setCellColour(period, background, ink) {
    colour(cells[period], { background, ink });
  },
  setSwatchColour(swatch, background, ink) {
    colour(swatches[swatch], { background, ink });
  },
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
  marker.hidden = period < 0 || period >= facts.periodCount;
  if (!marker.hidden) {
    const cell = facts.cells[period].rect;
    place(marker, {
      left: cell.left + Math.floor((cell.width - facts.marker.width) / 2),
      top: facts.marker.top,
      width: facts.marker.width,
      height: facts.marker.height,
    });
    placeInStrip(marker, stripRow(period, 3), (period % halfYear) + 1);
    marker.setAttribute('aria-label', words.today);
    marker.title = words.today;
  }
}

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
  if (updateAddress) history.replaceState(null, '', `#${encodeURIComponent(facts.plants[row])}`);
}

// Whole options the list shows at once: Page Up and Page Down move by that many.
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

// A link names a plant in its fragment (#Дъб, as the browser encodes it). Anything else selects nothing.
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
  const row = plantOfAddress();
  if (row >= 0) select(row, { updateAddress: false });
});

// A new colour scheme brings a new text colour: every caption's ink is chosen again.
function inkAgain() {
  pageText = textColour();
  facts = core.calendar(pageText);
  facts.labels.forEach((label, n) => {
    if (label.paint) colour(labels[n], label.paint);
  });
  core.colourLegend(view);
  core.paintPeriods(view);
  marker.style.backgroundColor = facts.marker.ink;
}
matchMedia('(prefers-color-scheme: dark)').addEventListener('change', inkAgain);
matchMedia('(forced-colors: active)').addEventListener('change', inkAgain);

// What the window does on load: the legend and the strip get their colours before they are seen.
inkAgain();
readTodayAndRearm();
for (const event of ['focus', 'pageshow']) window.addEventListener(event, readTodayAndRearm);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible') readTodayAndRearm();
});
select(plantOfAddress(), { updateAddress: false });
information.focus({ preventScroll: true });
area.removeAttribute('aria-busy');
document.documentElement.classList.add('ready');

if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');
