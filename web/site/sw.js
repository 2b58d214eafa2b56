// Service worker: after the first visit the game plays offline. The build fills in the version
// (a hash of every file below), the files the page needs to start, and the media's cache name.
'use strict';

const VERSION = '@VERSION@';
const CORE = @CORE@;
const CORE_CACHE = 'picquiz-core-' + VERSION;
// Files fetched when the game needs them (question pictures, spoken prompts): kept as they come.
const MEDIA_CACHE = 'picquiz-media-@MEDIA_VERSION@';
// Pictures and prompts of the banks the game plays, fetched in the background once the game is
// installed, so that a later visit without a network still shows and says them.
const WARM_LIST = 'offline-media.json';
const WARM_AT_ONCE = 4;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CORE_CACHE).then((c) => c.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('picquiz-') && name !== CORE_CACHE && name !== MEDIA_CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
  // Not waited for: the game is playable before the media are all here.
  warmMedia();
});

const scopePath = new URL(self.registration.scope).pathname;
const corePaths = new Set(CORE.map((f) => new URL(f, self.registration.scope).pathname));
// Anything of the site but the page's own files, and the offline list that must stay fresh.
function isMedia(url) {
  return url.pathname.startsWith(scopePath) && !corePaths.has(url.pathname) && !url.pathname.endsWith('/' + WARM_LIST) &&
         !url.pathname.endsWith('/sw.js');
}

async function warmMedia() {
  const connection = self.navigator && self.navigator.connection;
  if (connection && connection.saveData) return;
  try {
    const list = await (await fetch(WARM_LIST, { cache: 'no-cache' })).json();
    const cache = await caches.open(MEDIA_CACHE);
    let next = 0;
    const worker = async () => {
      while (next < list.length) {
        const url = new URL(list[next++], self.registration.scope).href;
        if (await cache.match(url)) continue;
        try {
          const r = await fetch(url);
          if (r.ok) await cache.put(url, r);
        } catch (e) {
          return;  // offline again: the rest waits for the next visit
        }
      }
    };
    await Promise.all(Array.from({ length: WARM_AT_ONCE }, worker));
  } catch (e) {
    // No list or no network: media are still cached as the game fetches them.
  }
}

self.addEventListener('message', (event) => {
  if (event.data === 'picquiz-warm') event.waitUntil(warmMedia());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (isMedia(url)) {
    event.respondWith((async () => {
      const cache = await caches.open(MEDIA_CACHE);
      const hit = await cache.match(request);
      if (hit) return hit;
      const r = await fetch(request);
      if (r.ok) cache.put(request, r.clone());
      return r;
    })());
    return;
  }
  // The page and its files: from the installed copy first (the address may carry a query).
  event.respondWith((async () => {
    const cache = await caches.open(CORE_CACHE);
    const hit = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    if (hit) return hit;
    try {
      return await fetch(request);
    } catch (e) {
      if (request.mode === 'navigate') {
        const page = await cache.match('./');
        if (page) return page;
      }
      throw e;
    }
  })());
});
