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

import {
  check, equal, filesBelow, runTest, serveForTest, siteFile, siteFiles, siteFolder, sourceRoot, testCertificate,
} from './lib.js';

const site = siteFolder();

// Each file's type as web/nginx.conf has nginx give it: Debian's mime.types and the config's own
// types block after it, with the charset for the types the config names and for HTML. The test
// holds every file to that, and to having a type at all: a file nginx knows no type for goes
// out as its default, which a browser does not take for what it is.
const nginxConf = readFileSync(path.join(sourceRoot, 'web/nginx.conf'), 'utf8');
function typesIn(text) {
  const byExtension = {};
  for (const [, type, extensions] of text.matchAll(/^\s*([\w.+-]+\/[\w.+-]+)\s+([^;{}]+);/gm)) {
    for (const extension of extensions.trim().split(/\s+/)) byExtension[`.${extension}`] = type;
  }
  return byExtension;
}
const confTypes = /^\s*types\s*\{([^}]*)\}/m.exec(nginxConf);
const charsetTypes = /^\s*charset_types\s+([^;]+);/m.exec(nginxConf);
check(confTypes && charsetTypes && /^\s*include \/etc\/nginx\/mime\.types;/m.test(nginxConf),
  'web/nginx.conf: Debian\'s mime.types, a types block and charset_types');
const types = { ...typesIn(readFileSync('/etc/nginx/mime.types', 'utf8')), ...typesIn(confTypes[1]) };
const withCharset = new Set(['text/html', ...charsetTypes[1].trim().split(/\s+/)]);
function typeOf(file) {
  const type = types[file === '' ? '.html' : path.extname(file)];
  check(type, `/${file}: a type nginx gives it by web/nginx.conf`);
  return withCharset.has(type) ? `${type}; charset=utf-8` : type;
}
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
        request.on('end', () => resolve({
          at, status: headers[':status'], type: headers['content-type'], location: headers.location, body: Buffer.concat(chunks),
        }));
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

// Addresses the site's files once had, each with the file's address now: a calendar subscribed
// to one, or a link to it, is sent there for good.
const moved = [
  ['calendar/ambroziya.ics', 'calendar/ambrozia.ics'],
];

// Paths that are no file of the site: a folder without a page, with and without its slash.
const calendars = path.dirname(siteFile('calendar'));
const notFound = ['no-such-file.js', `${calendars}/`, calendars, `${calendars}/no-such.ics`, 'no-such-folder/'];

runTest('web host', 60, async () => {
  const tls = testCertificate([hostName]);
  const server = await serveForTest(site, { tls });
  const files = ['', ...filesBelow(site)];
  check([siteFile('page'), siteFile('worker')].every((file) => /\.(html|js)$/.test(file)),
    'the page and its worker are of the kinds always sent fresh');
  equal(siteFiles().sort(), filesBelow(site).sort(), 'the site holds the files the build lists, and no other');
  // The manifest offers each icon by the type it is served with.
  const manifest = JSON.parse(readFileSync(path.join(site, siteFile('manifest')), 'utf8'));
  equal(manifest.icons.map((icon) => [icon.src, icon.type]), manifest.icons.map((icon) => [icon.src, typeOf(icon.src).split(';')[0]]),
    'the manifest\'s icons, by the types they are served with');
  for (const file of files) {
    const ext = file === '' ? '.html' : path.extname(file);
    const response = await fetch(server.url + file, { headers: { 'Accept-Encoding': 'gzip' } });
    const at = `/${file}`;
    equal(response.status, 200, `${at}: status`);
    equal(response.headers.get('content-type'), typeOf(file), `${at}: type`);
    // Pages and scripts are asked for anew at every visit, so a new build is seen at once;
    // everything else may be kept ten minutes, since the worker fetches its store past that.
    const fresh = file === '' || /\.(html|js)$/.test(file);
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
    equal([status, type], [200, typeOf(file)], `https ${at}: status and type`);
    check(body.equals(readFileSync(path.join(site, file || siteFile('page')))), `https ${at}: the site's file`);
  }
  // An old address, over plain HTTP and over HTTPS: a permanent redirect to the file's address
  // now, which gives the file.
  const secureUrl = `https://${hostName}:${server.tlsPort}/`;
  for (const [from, to] of moved) {
    check(files.includes(to), `${to}, where ${from} is sent, is a file of the site`);
    const bytes = readFileSync(path.join(site, to));
    const plain = await fetch(server.url + from, { redirect: 'manual' });
    equal([plain.status, new URL(plain.headers.get('location') ?? '', server.url + from).href], [301, server.url + to],
      `http /${from}: sent to /${to} for good`);
    const followed = await fetch(server.url + from);
    equal([followed.status, followed.url], [200, server.url + to], `http /${from}, followed`);
    check(Buffer.from(await followed.arrayBuffer()).equals(bytes), `http /${from}, followed: the bytes of ${to}`);
    const [secure] = await overHttps(server, tls, [`/${from}`]);
    equal([secure.status, new URL(secure.location ?? '', secureUrl + from).href], [301, secureUrl + to],
      `https /${from}: sent to /${to} for good`);
    const [there] = await overHttps(server, tls, [new URL(secure.location, secureUrl + from).pathname]);
    check(there.status === 200 && there.body.equals(bytes), `https /${from}, followed: status ${there.status}, the bytes of ${to}`);
    // Plain HTTP on the host's own port goes to HTTPS first, at the same old address.
    equal(await plainRequest(server.redirectPort, `/${from}`), [301, `https://${hostName}/${from}`], `http /${from} on the host's port`);
  }
  console.log(`ok: ${moved.length} old address sent to its file's address for good, over HTTP and HTTPS`);

  // Plain HTTP on the host's own port: sent to the same address over HTTPS, for good.
  for (const at of ['/', `/${siteFile('calendar')}`, '/?source=home-screen', `/${siteFile('worker')}`]) {
    equal(await plainRequest(server.redirectPort, at), [301, `https://${hostName}${at}`], `http ${at}: sent to HTTPS`);
  }
  console.log(`ok: ${secure.length} paths over HTTPS and HTTP/2; plain HTTP sent there`);
  // The worker is JavaScript as its source stands and as the build filled it in.
  for (const worker of [path.join(sourceRoot, 'web', siteFile('worker')), path.join(site, siteFile('worker'))]) {
    execFileSync(process.execPath, ['--check', worker], { stdio: 'pipe' });
  }
  console.log('ok: the worker is valid JavaScript, before and after the build');
});
