// Lighthouse on the site in the distribution's Chromium, shared by the web test, which holds
// the page to full marks, and by `make bench`, which reports its speed figures.
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { computeMedianRun } from 'lighthouse/core/lib/median-run.js';

// Lighthouse's own default is a phone (a mid-range one on a slow network, simulated); the
// desktop preset is a wide screen on a fast line. The page must do well on both.
export const formFactors = ['desktop', 'mobile'];

// One Lighthouse run on `url` in a new tab of `browser` (lib.js's launch('chromium')), for the
// given categories. Returns Lighthouse's result (its "lhr").
export async function audit(browser, url, formFactor, categories) {
  const page = await browser.newPage();
  try {
    const flags = {
      logLevel: 'error',
      output: 'json',
      onlyCategories: categories,
      // Lighthouse's own time limits, raised: a busy machine (a parallel build) can take longer
      // than its defaults to load the page, and that is not the page's fault.
      maxWaitForLoad: 60000,
      maxWaitForFcp: 45000,
    };
    const result = await lighthouse(url, flags, formFactor === 'desktop' ? desktopConfig : undefined, page);
    if (!result) throw new Error(`Lighthouse gave no result for ${url} (${formFactor})`);
    const { lhr } = result;
    // A run that could not load the page still scores what it saw; say why instead.
    if (lhr.runtimeError) throw new Error(`Lighthouse (${formFactor}): ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
    return lhr;
  } finally {
    await page.close().catch(() => {});
  }
}

// A category's score as the report shows it, 0 to 100; null when Lighthouse could not score it.
export function score(lhr, category) {
  const value = lhr.categories[category]?.score;
  return value === null || value === undefined ? null : Math.round(value * 100);
}

// The audits that took marks off a category, each with what Lighthouse found, for a developer
// to act on without opening the report.
export function lostMarks(lhr, category) {
  const lines = [];
  for (const ref of lhr.categories[category]?.auditRefs ?? []) {
    const result = lhr.audits[ref.id];
    if (!result) continue;
    const errored = result.scoreDisplayMode === 'error';
    const failed = typeof result.score === 'number' && result.score < 1 && ref.weight > 0;
    if (!errored && !failed) continue;
    lines.push(`  ${result.id}: ${result.title}` + (errored ? ` (error: ${result.errorMessage})` : ` (score ${result.score})`));
    if (result.explanation) lines.push(`    ${result.explanation}`);
    for (const item of result.details?.items ?? []) lines.push(`    - ${describe(item).replaceAll('\n', '\n      ')}`);
  }
  return lines;
}

function describe(item) {
  const node = item.node ?? (item.source?.type === 'node' ? item.source : undefined);
  if (node) {
    const parts = [node.selector, node.snippet, node.explanation].filter(Boolean);
    const rest = Object.entries(item).filter(([key, value]) => key !== 'node' && value !== undefined && value !== null);
    if (rest.length) parts.push(JSON.stringify(Object.fromEntries(rest)));
    return parts.join(' | ');
  }
  const text = JSON.stringify(item);
  return text.length > 800 ? `${text.slice(0, 800)}…` : text;
}

// The run's own warnings, e.g. that the machine looked too slow for the simulated figures.
export function warnings(lhr) {
  return lhr.runWarnings ?? [];
}

// Of several runs, the typical one as Lighthouse itself picks it: the run nearest the median of
// its first contentful paint and time to interactive. The module resolves only from here.
export const medianRun = (results) => computeMedianRun(results);
