// The page's files kept by the browser, for playing offline. The build
// writes the hash of the files into the cache's name: a new build is a
// new service worker, which caches the new files whole and takes over,
// so that the visit after the one that found it plays the new files.
const cacheName = 'vorendal-@VERSION@';
// The files and the SHA-256 of each, as the build made them. The icons
// are the browser's own business when it installs the page.
const files = @FILES@;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file as this build made it: from the browser's cache when it holds
// that (the page has just downloaded it, on a first visit), otherwise
// from the server.
async function fetchBuilt(name) {
  for (const mode of ['default', 'reload']) {
    const response = await fetch(new Request(name, { cache: mode }));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const hash = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (hash === files[name]) return response;
  }
  throw new Error(`${name}: not the file of this build`);
}

// All the files or none: a failed install leaves no cache behind.
async function install() {
  try {
    const responses = await Promise.all(Object.keys(files).map(fetchBuilt));
    const cache = await caches.open(cacheName);
    await Promise.all(Object.keys(files).map((name, i) => cache.put(name, responses[i])));
  } catch (e) {
    await caches.delete(cacheName);
    throw e;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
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
