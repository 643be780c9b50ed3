// The page's files kept by the browser, for playing offline. The build
// writes the hash of the files into the cache's name: a new build is a
// new service worker, which caches the new files whole and takes over,
// so that the visit after the one that found it plays the new files.
const cacheName = 'vorendal-@VERSION@';
// The icons are the browser's own business when it installs the page.
const files = ['vorendal.html', 'vorendal.js', 'vorendal.wasm', 'vorendal.data', 'vorendal.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('vorendal-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
