'use strict';
// Keeps the whole site in one cache, so that after one visit the page starts
// and plays without the network. The build writes the site's version (a
// hash of every file) into VERSION: a new build is a new worker with a cache
// of its own, which takes over only once no page of the old one is open, so
// a page never meets files of two builds.
const VERSION = '@SITE_VERSION@';
const FILES = ['@SITE_FILES@'];
// The caches of this copy of the site, by its folder: another copy on the
// same origin keeps its own.
const PREFIX = `zarvell ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

// Once active it takes the pages of its scope that no worker controls: the
// first visit's page too, so that it plays on offline from the first visit.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  }));
});
