// Lighthouse's performance score for the web edition in Debian's Chromium, as a desktop and as a
// phone, with its first and largest contentful paint. The phone's figures are Lighthouse's
// simulation of a slow device on a slow network, worked out from what this machine measured.
//   node benchmarks/lighthouse_benchmark.mjs SITE_FOLDER [RUNS]
import path from 'node:path';

import { launch, runTest, serveForTest } from '../tests/web/lib.js';
import { audit, formFactors, medianRun, score, warnings } from '../tests/web/lighthouse-run.js';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 5);

const ms = (lhr, id) => `${Math.round(lhr.audits[id].numericValue)} ms`;

runTest('lighthouse benchmark', 900, async () => {
  const server = await serveForTest(site);
  const browser = await launch('chromium');
  for (const formFactor of formFactors) {
    const results = [];
    for (let run = 0; run < runs; ++run) results.push(await audit(browser, server.url, formFactor, ['performance']));
    const lhr = medianRun(results);
    const all = results.map((each) => score(each, 'performance')).join(' ');
    console.log(
      `lighthouse ${formFactor}: performance ${score(lhr, 'performance')} (runs: ${all}), ` +
        `first contentful paint ${ms(lhr, 'first-contentful-paint')}, largest contentful paint ${ms(lhr, 'largest-contentful-paint')}, ` +
        `total blocking time ${ms(lhr, 'total-blocking-time')}, speed index ${ms(lhr, 'speed-index')}, ` +
        `layout shift ${lhr.audits['cumulative-layout-shift'].numericValue.toFixed(3)}; median of ${runs} (Lighthouse ${lhr.lighthouseVersion})`,
    );
    const lost = lhr.categories.performance.auditRefs
      .filter((ref) => ref.weight > 0 && typeof lhr.audits[ref.id]?.score === 'number' && lhr.audits[ref.id].score < 1)
      .map((ref) => `${ref.id} ${lhr.audits[ref.id].score}`);
    if (lost.length) console.log(`lighthouse ${formFactor}: audits that cost marks: ${lost.join(', ')}`);
    for (const warning of new Set(results.flatMap(warnings))) console.log(`lighthouse ${formFactor}: Lighthouse warns: ${warning}`);
  }
});
