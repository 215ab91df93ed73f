// The site kept for offline play: the whole of it is fetched when this worker
// installs, and every request is answered from that copy. The version and the
// file list are written in by make_site.py from the site's bytes, so a new
// build is a new worker, which fetches the new site whole and then drops the
// old copy (a page never mixes the files of two builds).
var VERSION = '@VERSION@';
var FILES = ['@FILES@'];
var CACHE = 'pincut-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Each file checked with the server, so that a copy of the build before left in
    // the browser's HTTP cache is not taken; one the page has just fetched is not
    // fetched again (the server answers 304).
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('pincut-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page with any query (?level=Small/2) is the one page.
  var page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(page ? './' : request, { ignoreSearch: page }).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});
