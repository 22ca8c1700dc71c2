// Lighthouse's accessibility, best-practice and search-engine checks on the page, as a desktop
// and as a phone: each must give full marks. A lost mark is reported with the audit that took
// it and the elements or messages it found.
//   node tests/web/lighthouse.mjs SITE_FOLDER
import { launch, runTest, serveForTest, siteFolder } from './lib.js';
import { audit, formFactors, lostMarks, score, warnings } from './lighthouse-run.js';

const categories = ['accessibility', 'best-practices', 'seo'];

runTest('web lighthouse', 150, async () => {
  const server = await serveForTest(siteFolder());
  const browser = await launch('chromium');
  const problems = [];
  for (const formFactor of formFactors) {
    const started = Date.now();
    const lhr = await audit(browser, server.url, formFactor, categories);
    const scores = categories.map((category) => `${category} ${score(lhr, category)}`).join(', ');
    console.log(`${formFactor}: ${scores} (Lighthouse ${lhr.lighthouseVersion}, ${((Date.now() - started) / 1000).toFixed(1)} s)`);
    for (const warning of warnings(lhr)) console.log(`${formFactor}: Lighthouse warns: ${warning}`);
    for (const category of categories) {
      const value = score(lhr, category);
      if (value === 100) continue;
      problems.push(`${formFactor}: ${category} ${value ?? 'not scored'}, not 100:`, ...lostMarks(lhr, category));
    }
  }
  if (problems.length) throw new Error(problems.join('\n'));
});
