// The site served by Debian's nginx with the site's own configuration (web/nginx.conf), in a
// folder of its own and never through the system's nginx configuration: for `make serve`, and
// for the web tests, which start it through tests/web/lib.js.
//   node tools/nginx_site.mjs SITE_FOLDER PORT    (on 127.0.0.1, in the foreground; Ctrl+C ends it)
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const hostConfiguration = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web/nginx.conf');

// The server blocks of an nginx configuration, each as it is written there.
function serverBlocks(text) {
  const blocks = [];
  for (const found of text.matchAll(/^server \{$/gm)) {
    let depth = 0;
    for (let i = found.index; i < text.length; ++i) {
      if (text[i] === '{') ++depth;
      else if (text[i] === '}' && --depth === 0) {
        blocks.push(text.slice(found.index, i + 1));
        break;
      }
    }
  }
  return blocks;
}

// nginx's whole configuration for the site: web/nginx.conf's server for the site on each of
// `listen` of 127.0.0.1 (a port, or a port and "ssl http2") in place of its own, its root `root`,
// its certificate `tls` or none; with `redirect`, its plain HTTP server too, on that port. Its
// pid, logs and temporary files go to `dir`; its access log lists the paths asked for, or is
// `accessLog`.
export function siteConfiguration({ dir, root, listen, tls, redirect, accessLog }) {
  const blocks = serverBlocks(readFileSync(hostConfiguration, 'utf8'));
  const site = blocks.filter((b) => /^\s*root .*;$/m.test(b));
  const toHttps = blocks.filter((b) => /^\s*return 301 https:\/\/\$host\$request_uri;$/m.test(b));
  const certificate = /^\s*ssl_certificate .*;\n\s*ssl_certificate_key .*;$/m;
  const problems = [
    [site.length === 1 && toHttps.length === 1 && blocks.length === 2,
      'one server for the site and one that sends plain HTTP to HTTPS'],
    [/^\s*listen 443 ssl http2;$/m.test(site[0]) && /^\s*listen 80;$/m.test(toHttps[0]),
      'the site on 443 over TLS and HTTP/2, and the redirect on 80'],
    [certificate.test(site[0]), 'a certificate and its key, in that order'],
  ].filter(([holds]) => !holds);
  if (problems.length) throw new Error(`web/nginx.conf lacks ${problems.map(([, what]) => what).join('; ')}`);
  const servers = listen.map((port) => site[0]
    .replace(/^\s*listen .*\n/gm, '')
    .replace(/^(\s*)root .*;$/m, `$1root ${root};\n$1listen 127.0.0.1:${port};`)
    .replace(certificate, tls ? `    ssl_certificate ${tls.certificate};\n    ssl_certificate_key ${tls.key};` : ''));
  if (redirect) {
    servers.push(toHttps[0].replace(/^\s*listen .*\n/gm, '').replace(/^server \{$/m, `server {\n    listen 127.0.0.1:${redirect};`));
  }
  // Only the master runs as root, if this does; its workers read the site as the same user.
  const user = process.getuid?.() === 0 ? 'user root root;' : '';
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((t) => `${t}_temp_path ${dir}/${t};`).join('\n  ');
  return `${user}
worker_processes 1;
pid ${dir}/nginx.pid;
error_log ${dir}/error.log warn;
events { worker_connections 128; }
http {
  log_format paths '$request_uri';
  ${accessLog ?? `access_log ${dir}/access.log paths;`}
  ${temp}
  ${servers.join('\n')}
}
`;
}

// nginx itself, in the foreground, on the configuration in `dir`.
export function startNginx(dir, stdio) {
  return spawn('/usr/sbin/nginx', ['-e', `${dir}/error.log`, '-p', dir, '-c', `${dir}/nginx.conf`, '-g', 'daemon off;'], { stdio });
}

async function serve(site, port) {
  const { writeFileSync, statSync } = await import('node:fs');
  if (!site || !statSync(site, { throwIfNoEntry: false })?.isDirectory() || !/^\d+$/.test(port ?? '')) {
    console.error('usage: node tools/nginx_site.mjs SITE_FOLDER PORT');
    process.exit(2);
  }
  const dir = mkdtempSync(path.join(tmpdir(), 'pollen-serve-'));
  // The requests, as a web server's log shows them, go to the terminal.
  writeFileSync(path.join(dir, 'nginx.conf'),
    siteConfiguration({ dir, root: path.resolve(site), listen: [port], accessLog: 'access_log /dev/stdout;' }));
  console.log(`The pollen calendar: http://127.0.0.1:${port}/ (Ctrl+C ends it)`);
  const nginx = startNginx(dir, ['ignore', 'inherit', 'inherit']);
  const end = (signal) => {
    if (nginx.exitCode === null && nginx.signalCode === null) nginx.kill(signal);
  };
  // Ctrl+C reaches nginx too; either way it is asked to stop, and the folder goes with it.
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, () => end('SIGTERM'));
  nginx.once('exit', (code, signal) => {
    let log = '';
    try {
      log = readFileSync(path.join(dir, 'error.log'), 'utf8');
    } catch {
      // nothing written
    }
    rmSync(dir, { recursive: true, force: true });
    if (code) console.error(`nginx ended with status ${code}: ${log.trim()}`);
    process.exit(signal || code === 0 ? 0 : 1);
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) serve(process.argv[2], process.argv[3]);
