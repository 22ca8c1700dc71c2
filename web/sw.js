// Keeps every file of the site, so that the page opens and works with the network off. The
// build names the store after its files: a new build brings a new name, its files replace the
// old ones on the next visit, and the old store is removed. Only this copy's own stores are
// ever removed: they are named after its scope, so that another app on the same host, or the
// calendar at another path there, keeps its own.
const ours = `pollen-calendar ${self.registration.scope} `;
// The build writes its files' hash and their list on these two lines (web/worker_manifest.cpp); as
// stand here, the worker keeps only the page.
const build = 'unbuilt';
const files = ['./'];
const store = `${ours}${build}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(store)
      // Past the browser's HTTP cache, which a host may let keep the last build's files for
      // minutes: the store holds this build's own.
      .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
      // A build deployed only in part (a file missing) cannot be kept whole: this worker is
      // then not installed, the last whole build goes on serving, and its store goes too.
      .catch((error) => caches.delete(store).then(() => Promise.reject(error)))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith(ours) && name !== store).map((name) => caches.delete(name))),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(store).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((kept) => kept || fetch(request)),
    ),
  );
});
