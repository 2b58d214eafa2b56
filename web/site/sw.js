// Service worker: after the first visit the game plays offline. The build fills in the version
// (a hash of every file below), the files the page needs to start with a digest of each, and the
// media's cache name.
//
// The page registers it only once the game's first frame is on screen. Installing takes the
// page's files from the browser's own cache (the page has just fetched them; each is checked
// against its digest, and fetched again only when it differs), so they come down once. The
// played bank's pictures and spoken prompts then come in the background, when the page asks:
// a bundle of them at a time, and never while the game itself is fetching (a question's
// picture and prompts come first; a bundle under way is stopped, and later goes on from where it
// stopped).
'use strict';

const VERSION = '@VERSION@';
const CORE = @CORE@;
const INTEGRITY = @INTEGRITY@;
const CORE_CACHE = 'picquiz-core-' + VERSION;
// Files fetched when the game needs them (question pictures, spoken prompts): kept as they come.
const MEDIA_CACHE = 'picquiz-media-@MEDIA_VERSION@';
// The bundles of the played banks' media and where each file lies in them.
const WARM_LIST = 'offline-media.json';
// The game's own fetches are over for this long before a bundle starts or goes on: a question's
// picture and its five prompts are asked for within a few milliseconds of each other.
const QUIET_MS = 300;

const TYPES = { '.jpg': 'image/jpeg', '.ogg': 'audio/ogg', '.png': 'image/png', '.wav': 'audio/wav' };

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CORE_CACHE);
    // The page is "./" (as it was visited) and "index.html" (as it may be named): fetched once.
    const page = CORE.includes('./') && CORE.includes('index.html');
    await Promise.all(CORE.filter((f) => !(page && f === 'index.html')).map(async (file) => {
      const integrity = INTEGRITY[file];
      let response;
      try {
        response = await fetch(file, { cache: 'force-cache', integrity });
      } catch (e) {
        // Not in the browser's cache, or an older copy: from the site.
        response = await fetch(file, { cache: 'reload', integrity });
      }
      if (!response.ok) throw new Error(file + ': ' + response.status);
      if (page && file === './') await cache.put('index.html', response.clone());
      await cache.put(file, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('picquiz-') && name !== CORE_CACHE && name !== MEDIA_CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

const scopePath = new URL(self.registration.scope).pathname;
const corePaths = new Set(CORE.map((f) => new URL(f, self.registration.scope).pathname));
// Anything of the site but the page's own files, the offline list and its bundles.
function isMedia(url) {
  return url.pathname.startsWith(scopePath) && !corePaths.has(url.pathname) && !url.pathname.endsWith('/' + WARM_LIST) &&
         !url.pathname.endsWith('/sw.js') && !url.pathname.includes('/offline/');
}

// ---- The game's own fetches, which the background download yields to.

let gameFetches = 0;
let lastGameFetch = 0;
let bundleUnderWay = null;  // the AbortController of the bundle being fetched
let quietWaiters = [];

function gameFetchStarts() {
  ++gameFetches;
  if (bundleUnderWay) bundleUnderWay.abort();
}
function gameFetchEnds() {
  --gameFetches;
  lastGameFetch = Date.now();
  setTimeout(wakeQuietWaiters, QUIET_MS + 5);
}
function wakeQuietWaiters() {
  if (gameFetches > 0 || Date.now() - lastGameFetch < QUIET_MS) return;
  const waiting = quietWaiters;
  quietWaiters = [];
  for (const w of waiting) w();
}
/// Resolves once the game has fetched nothing for QUIET_MS.
function quiet() {
  if (gameFetches === 0 && Date.now() - lastGameFetch >= QUIET_MS) return Promise.resolve();
  return new Promise((resolve) => {
    quietWaiters.push(resolve);
    setTimeout(wakeQuietWaiters, QUIET_MS + 5);
  });
}

// ---- The background download of the played banks' media.

let warming = null;
const kept = new Set();  // media the cache is known to hold, by address

async function tell(news) {
  news.type = 'picquiz-offline';
  for (const client of await self.clients.matchAll({ includeUncontrolled: true, type: 'window' })) client.postMessage(news);
}

/// One bundle's bytes, one fetch at a time: stopped whenever the game fetches, then asked for from
/// where it stopped (or from its start, when the host sends no ranges). progress(got) is told as
/// the bytes come.
async function fetchBundle(bundle, timing, progress) {
  let chunks = [];
  let got = 0;
  for (;;) {
    await quiet();
    const stop = new AbortController();
    bundleUnderWay = stop;
    const started = Date.now();
    try {
      const headers = got > 0 ? { Range: `bytes=${got}-` } : {};
      const response = await fetch(new URL(bundle.url, self.registration.scope).href,
                                   { headers, signal: stop.signal, cache: 'no-store' });
      if (got > 0 && response.status === 200) {
        chunks = [];
        got = 0;
      } else if (!response.ok) {
        throw new Error(bundle.url + ': ' + response.status);
      }
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        got += value.length;
        progress(got);
      }
      timing.bytes += got;
      if (got !== bundle.size) throw new Error(`${bundle.url}: ${got} bytes of ${bundle.size}`);
      const all = new Uint8Array(got);
      let at = 0;
      for (const c of chunks) {
        all.set(c, at);
        at += c.length;
      }
      return all;
    } catch (e) {
      if (!stop.signal.aborted) throw e;
      timing.stops++;  // yielded to the game: on from where it stopped
    } finally {
      timing.ms += Date.now() - started;
      if (bundleUnderWay === stop) bundleUnderWay = null;
    }
  }
}

async function warmMedia() {
  const connection = self.navigator && self.navigator.connection;
  if (connection && connection.saveData) {
    await tell({ kept: 0, total: 0, stopped: 'the device asks to save data' });
    return;
  }
  const list = await (await fetch(WARM_LIST, { cache: 'no-cache' })).json();
  const cache = await caches.open(MEDIA_CACHE);
  const url = (path) => new URL(path, self.registration.scope).href;
  // What the cache holds, read once (a look-up a file would cost more than the files' transfer);
  // the game's own fetches add to it as they are kept.
  for (const request of await cache.keys()) kept.add(request.url);
  const timing = { ms: 0, bytes: 0, stops: 0 };
  // Progress by files kept, and by bytes (kept, and on their way) for the page's bar.
  const news = (coming = 0) => {
    let files = 0, bytes = coming;
    for (const b of list.bundles)
      for (const [path, , size] of b.files)
        if (kept.has(url(path))) {
          files++;
          bytes += size;
        }
    return { kept: files, total: list.files, keptBytes: Math.min(bytes, list.bytes), totalBytes: list.bytes,
             bytes: timing.bytes, ms: timing.ms, stops: timing.stops };
  };
  await tell(news());
  for (const bundle of list.bundles) {
    if (bundle.files.every(([path]) => kept.has(url(path)))) continue;
    let told = 0;
    const bytes = await fetchBundle(bundle, timing, (got) => {
      if (got - told < 128 * 1024) return;
      told = got;
      tell(news(got));
    });
    await Promise.all(bundle.files.map(async ([path, offset, size]) => {
      if (kept.has(url(path))) return;  // the game fetched it meanwhile
      const type = TYPES[path.slice(path.lastIndexOf('.'))] || 'application/octet-stream';
      await cache.put(url(path), new Response(bytes.slice(offset, offset + size),
                                              { headers: { 'Content-Type': type, 'Content-Length': String(size) } }));
      kept.add(url(path));
    }));
    await tell(news());
  }
}

function warm() {
  if (!warming) {
    warming = warmMedia().catch((e) => {
      // No list or no network: media are still kept as the game fetches them; the page asks again
      // at its next visit.
      return tell({ kept: 0, total: 0, stopped: String(e) });
    }).finally(() => { warming = null; });
  }
  return warming;
}

self.addEventListener('message', (event) => {
  if (event.data === 'picquiz-warm') event.waitUntil(warm());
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
      gameFetchStarts();
      try {
        const r = await fetch(request);
        // Waited for: the fetch lasts until the whole file is here, and the bundles wait for it.
        if (r.ok) await cache.put(request, r.clone()).then(() => kept.add(request.url), () => {});
        return r;
      } finally {
        gameFetchEnds();
      }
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
