// Keeps the game's files so it starts offline with what it has: the page and the game first
// from the network (a new build replaces the old), the songs' bundles from the cache first.
const CACHE = 'tugbeat-v1';
const SHELL = ['./', 'index.html', 'tugbeat.js', 'tugbeat.wasm', 'tugbeat.worker.js',
  'manifest.webmanifest', 'tugbeat-boot.json', 'tugbeat-boot.data', 'tugbeat-stage.json',
  'tugbeat-stage.data'];
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(SHELL)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  const bundle = url.pathname.includes('/bundles/');
  const fromNet = () => fetch(e.request).then((r) => {
    if (r.ok) { const copy = r.clone(); caches.open(CACHE).then((c) => c.put(e.request, copy)); }
    return r;
  });
  e.respondWith(bundle
    ? caches.match(e.request).then((hit) => hit || fromNet())
    : fromNet().catch(() => caches.match(e.request)));
});
