// The site as web/nginx.conf serves it, file by file, as a browser asks for it: each file's type,
// how long a browser may keep it, compression, and the headers the page's own policy cannot
// set. No browser: the requests are Node's own.
//   node host.mjs SITE_FOLDER
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { check, equal, filesBelow, runTest, serveForTest, siteFolder, sourceRoot } from './lib.js';

const site = siteFolder();

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'application/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.svg': 'image/svg+xml; charset=utf-8',
  '.png': 'image/png',
  '.ics': 'text/calendar; charset=utf-8',
};
// Worth compressing: text, and the WebAssembly.
const compressed = new Set(['.html', '.js', '.wasm', '.webmanifest', '.svg', '.ics']);

runTest('web host', 60, async () => {
  const server = await serveForTest(site);
  const files = ['', ...filesBelow(site)];
  for (const file of files) {
    const ext = file === '' ? '.html' : path.extname(file);
    const response = await fetch(server.url + file, { headers: { 'Accept-Encoding': 'gzip' } });
    const at = `/${file}`;
    equal(response.status, 200, `${at}: status`);
    check(ext in types, `${at}: a file of a type the test knows`);
    equal(response.headers.get('content-type'), types[ext], `${at}: type`);
    // The page and its worker are asked for anew at every visit, so a new build is seen at once;
    // everything else may be kept ten minutes, since the worker fetches its store past that.
    const fresh = file === '' || file === 'index.html' || file === 'sw.js';
    equal(response.headers.get('cache-control'), fresh ? 'no-cache' : 'max-age=600', `${at}: cache lifetime`);
    if (fresh) {
      // Asked again as a browser asks for what it holds: the whole file again, never "not
      // modified" on the strength of a time and a size that a new build may share.
      const again = await fetch(server.url + file, {
        headers: { 'If-Modified-Since': response.headers.get('last-modified') ?? '', 'If-None-Match': response.headers.get('etag') ?? '*' },
      });
      equal(again.status, 200, `${at}: sent whole when asked with the validators a browser holds`);
      await again.arrayBuffer();
    }
    const body = Buffer.from(await response.arrayBuffer());
    if (compressed.has(ext) && body.length >= 256) equal(response.headers.get('content-encoding'), 'gzip', `${at}: compressed`);
    check(response.headers.get('content-security-policy')?.includes("frame-ancestors 'none'"), `${at}: no other site may frame it`);
    equal(response.headers.get('x-content-type-options'), 'nosniff', `${at}: no type sniffing`);
  }
  const missing = await fetch(`${server.url}no-such-file.js`);
  equal(missing.status, 404, 'a missing file is not found, not the page');
  // The page still states its own policy, with its style's hash, which a header cannot know.
  const page = await (await fetch(server.url)).text();
  check(/<meta http-equiv="Content-Security-Policy" content="default-src 'self';[^"]*style-src 'sha256-/.test(page), 'the page keeps its own policy');
  console.log(`ok: ${files.length} paths served as a host serves them`);
  // The worker is JavaScript as its source stands and as the build filled it in.
  for (const worker of [path.join(sourceRoot, 'web/sw.js'), path.join(site, 'sw.js')]) {
    execFileSync(process.execPath, ['--check', worker], { stdio: 'pipe' });
  }
  console.log('ok: the worker is valid JavaScript, before and after the build');
});
