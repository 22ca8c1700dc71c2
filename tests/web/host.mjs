// The site as web/nginx.conf serves it, file by file, as a browser asks for it: each file's type,
// how long a browser may keep it, compression, and the headers the page's own policy cannot
// set; the same over HTTPS and HTTP/2 with a certificate the test makes, and plain HTTP sent
// there. No browser: the requests are Node's own.
//   node host.mjs SITE_FOLDER
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import http2 from 'node:http2';
import path from 'node:path';

import { check, equal, filesBelow, runTest, serveForTest, siteFolder, sourceRoot, testCertificate } from './lib.js';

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

// The name the test's certificate is for; the requests go to 127.0.0.1 all the same.
const hostName = 'pollen.test';

// Every path over HTTPS through one HTTP/2 connection that checks the certificate against the
// test's authority: status, type and body.
async function overHttps(server, tls, paths) {
  const session = http2.connect(`https://${hostName}:${server.tlsPort}`, {
    host: '127.0.0.1', servername: hostName, ca: tls.authorityPem,
  });
  try {
    await new Promise((resolve, reject) => {
      session.once('connect', resolve);
      session.once('error', reject);
    });
    equal(session.alpnProtocol, 'h2', 'HTTPS speaks HTTP/2');
    const results = [];
    for (const at of paths) {
      results.push(await new Promise((resolve, reject) => {
        const request = session.request({ ':path': at });
        const chunks = [];
        let headers = {};
        request.on('response', (h) => { headers = h; });
        request.on('data', (c) => chunks.push(c));
        request.on('end', () => resolve({ at, status: headers[':status'], type: headers['content-type'], body: Buffer.concat(chunks) }));
        request.on('error', reject);
        request.end();
      }));
    }
    return results;
  } finally {
    session.close();
  }
}

// A plain HTTP request with its host name, and the answer's status and Location, not followed.
const plainRequest = (port, at) => new Promise((resolve, reject) => {
  const request = http.get({ host: '127.0.0.1', port, path: at, headers: { Host: hostName } }, (response) => {
    response.resume();
    resolve([response.statusCode, response.headers.location]);
  });
  request.setTimeout(10000, () => request.destroy(new Error(`no answer for ${at}`)));
  request.once('error', reject);
});

// Paths that are no file of the site: a folder without a page, with and without its slash.
const notFound = ['no-such-file.js', 'calendar/', 'calendar', 'calendar/no-such.ics', 'no-such-folder/'];

runTest('web host', 60, async () => {
  const tls = testCertificate([hostName]);
  const server = await serveForTest(site, { tls });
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
  for (const at of notFound) {
    const missing = await fetch(server.url + at);
    equal(missing.status, 404, `/${at}: not found, neither forbidden nor the page`);
  }
  // The page still states its own policy, with its style's hash, which a header cannot know.
  const page = await (await fetch(server.url)).text();
  check(/<meta http-equiv="Content-Security-Policy" content="default-src 'self';[^"]*style-src 'sha256-/.test(page), 'the page keeps its own policy');
  console.log(`ok: ${files.length} paths served as a host serves them`);

  // Over HTTPS and HTTP/2, with the host's certificate: every file as over plain HTTP.
  const secure = await overHttps(server, tls, [...files.map((f) => `/${f}`), ...notFound.map((f) => `/${f}`)]);
  for (const { at, status, type, body } of secure) {
    const file = at.slice(1);
    if (!files.includes(file)) {
      equal(status, 404, `https ${at}: not found`);
      continue;
    }
    equal([status, type], [200, types[file === '' ? '.html' : path.extname(file)]], `https ${at}: status and type`);
    check(body.equals(readFileSync(path.join(site, file || 'index.html'))), `https ${at}: the site's file`);
  }
  // Plain HTTP on the host's own port: sent to the same address over HTTPS, for good.
  for (const at of ['/', '/calendar/dab.ics', '/?source=home-screen', '/sw.js']) {
    equal(await plainRequest(server.redirectPort, at), [301, `https://${hostName}${at}`], `http ${at}: sent to HTTPS`);
  }
  console.log(`ok: ${secure.length} paths over HTTPS and HTTP/2; plain HTTP sent there`);
  // The worker is JavaScript as its source stands and as the build filled it in.
  for (const worker of [path.join(sourceRoot, 'web/sw.js'), path.join(site, 'sw.js')]) {
    execFileSync(process.execPath, ['--check', worker], { stdio: 'pipe' });
  }
  console.log('ok: the worker is valid JavaScript, before and after the build');
});
