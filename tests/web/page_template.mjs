// The page's template as the site's generator fills it: each of its marks taken out in turn, a
// mark the generator does not know and a lone "@" are each refused with the reason, and no site
// folder is made; the template as it stands makes the page, every mark filled in.
//   node page_template.mjs SITE_FOLDER      (POLLEN_WEB_BUILD: the tests' web build)
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { check, equal, runSiteGenerator, runTest, siteFile, sourceRoot } from './lib.js';

const page = siteFile('page');
const template = readFileSync(path.join(sourceRoot, 'web', page), 'utf8');
const markPattern = /@[A-Z_]+@/g;
const marks = [...new Set(template.match(markPattern))];

// Each case: what it is, the template's text, and the generator's reason for refusing it (none:
// it is taken).
const cases = [
  ...marks.map((mark) => [`the template without ${mark}`, template.split(mark).join(''), /the page's template lacks one of its marks/]),
  ['a mark the generator does not know', template.replace('</body>', '@NO_SUCH_MARK@</body>'), /the page's template has an unknown mark at byte \d+/],
  ['a lone "@"', template.replace('</body>', 'a@b</body>'), /the page's template has an unknown mark at byte \d+/],
  ['the template as it stands', template, null],
];

runTest('web page template', 100, async () => {
  check(marks.length > 0, `no @NAME@ mark found in web/${page}`);
  const folder = mkdtempSync(path.join(tmpdir(), 'pollen-web-template-'));
  try {
    cases.forEach(([what, text, reason], n) => {
      const site = path.join(folder, `site-${n}`);
      const result = runSiteGenerator(site, (sources) => writeFileSync(path.join(sources, 'web', page), text));
      if (reason === null) {
        equal(result.status, 0, `${what}: the generator's status (${result.stderr})`);
        const made = readFileSync(path.join(site, page), 'utf8');
        equal(made.match(markPattern), null, `${what}: every mark filled in`);
      } else {
        equal(result.status, 1, `${what}: the generator's status`);
        check(reason.test(result.stderr), `${what}: the reason given: ${result.stderr}`);
        check(!existsSync(site), `${what}: a site folder was made`);
      }
      console.log(`ok: ${what}: ${reason === null ? 'the page made' : 'refused, and no site made'}`);
    });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
