// Boots the game's WebAssembly module on this page: the canvas, the loading screen and its
// progress, the service worker that keeps the game playable offline (started only once the game's
// first frame is on screen, so nothing competes with the page's own files), the quiet strip while
// it gets the played questions ready, and the hooks the browser tests read.
'use strict';

// The download the loading bar shows: the WebAssembly and the packed files, by their sizes as
// built (bytes as the page reads them, whatever the host's compression).
var picquizLoad = (function () {
  var sizes = (document.getElementById('loading').getAttribute('data-bytes') || '').split(' ').map(Number);
  return { wasm: 0, wasmTotal: sizes[0] || 0, data: 0, dataTotal: sizes[1] || 0 };
})();

function picquizShowProgress() {
  var l = picquizLoad;
  var total = l.wasmTotal + l.dataTotal;
  var done = total > 0 ? Math.min(1, (l.wasm + l.data) / total) : 0;
  var box = document.getElementById('loading');
  box.querySelector('.bar span').style.setProperty('--done', done.toFixed(3));
  box.setAttribute('aria-valuenow', String(Math.round(done * 100)));
}

// The WebAssembly is asked for at once (the page's preload hint already started it), read through
// a counter for the bar, and compiled while it streams in.
var picquizWasm = fetch('picquiz.wasm', { credentials: 'same-origin' }).then(function (response) {
  if (!response.ok) throw new Error('picquiz.wasm: ' + response.status);
  if (!response.body || typeof TransformStream !== 'function') {
    picquizLoad.wasm = picquizLoad.wasmTotal;
    return response;
  }
  var counter = new TransformStream({
    transform: function (chunk, out) {
      picquizLoad.wasm += chunk.byteLength;
      picquizShowProgress();
      out.enqueue(chunk);
    },
  });
  // Typed here: a host that sends another type still gets a streaming compile.
  return new Response(response.body.pipeThrough(counter), { headers: { 'Content-Type': 'application/wasm' } });
});

var Module = {
  canvas: document.getElementById('canvas'),
  // The module reads the architecture before the game is built (see WebPlatform).
  picquizArch: null,
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  preRun: [],
  onAbort: function (what) { console.error('picquiz stopped: ' + what); },
  instantiateWasm: function (imports, receive) {
    picquizWasm.then(function (response) {
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (made) {
      receive(made.instance, made.module);
    }, function (e) {
      console.error('picquiz: the game could not start: ' + e);
    });
    return {};
  },
  // The packed files' loader reports its progress here.
  setStatus: function () {
    var downloads = Module.dataFileDownloads || {};
    for (var name in downloads) {
      var d = downloads[name];
      if (d.total > 0) picquizLoad.data = Math.min(1, d.loaded / d.total) * picquizLoad.dataTotal;
    }
    picquizShowProgress();
  },
};

// The first frame is on screen: the loading screen goes, the boot time is noted for the tests,
// and the offline copy may start.
function picquizFirstFrame() {
  document.documentElement.classList.add('ready');
  if (!window.picquizBoot) window.picquizBoot = {};
  window.picquizBoot.firstFrameMs = performance.now();
  picquizStartOffline();
}

// Where the browser says the processor is ARM, or says nothing and the device is a touch-first
// phone or tablet, the game runs as on an ARM phone; elsewhere as on a desktop.
function picquizDetectArch() {
  var ua = navigator.userAgent || '';
  var touchFirst = window.matchMedia && matchMedia('(pointer: coarse)').matches &&
                   !matchMedia('(any-pointer: fine)').matches;
  var phoneOrTablet = /Android|iPhone|iPad|iPod|Mobile/i.test(ua) ||
                      (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
  var guess = function () {
    if (/aarch64|arm64|armv\d|\barm\b/i.test(ua)) return 'ARM';
    if (touchFirst || phoneOrTablet) return 'ARM';
    if (/x86_64|x64|Win64|amd64|WOW64/i.test(ua)) return 'x86_64';
    return 'unknown';
  };
  var uad = navigator.userAgentData;
  if (!uad || !uad.getHighEntropyValues) return Promise.resolve(guess());
  return uad.getHighEntropyValues(['architecture', 'bitness']).then(function (v) {
    var arch = (v.architecture || '').toLowerCase();
    if (arch === 'arm') return 'ARM';
    if (arch === 'x86') return v.bitness === '64' ? 'x86_64' : 'x86';
    if (arch) return arch;
    return guess();
  }, guess);
}

Module.preRun.push(function () {
  addRunDependency('picquiz-arch');
  picquizDetectArch().then(function (arch) {
    Module.picquizArch = arch;
    removeRunDependency('picquiz-arch');
  });
});

// Gestures the game handles itself must not reach the browser (zoom, scroll, selection, menus).
(function () {
  var stop = function (e) { e.preventDefault(); };
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('selectstart', stop, { passive: false });
  document.addEventListener('touchmove', stop, { passive: false });
})();

// ---- Offline play after the first visit; over plain http (other than localhost) there is none.

// What the worker said of the offline copy, in order, for the tests: {at, kept, total, ...}.
window.picquizOffline = { events: [] };

function picquizOfflineNews(news) {
  news.at = performance.now();
  window.picquizOffline.events.push(news);
  var strip = document.getElementById('offline');
  var show = news.total > 0 && news.kept < news.total && !news.stopped;
  if (show) {
    var done = news.totalBytes > 0 ? news.keptBytes / news.totalBytes : news.kept / news.total;
    strip.querySelector('.bar span').style.setProperty('--done', done.toFixed(3));
  }
  strip.hidden = !show;
}

function picquizStartOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.addEventListener('message', function (e) {
    if (e.data && e.data.type === 'picquiz-offline') picquizOfflineNews(e.data);
  });
  navigator.serviceWorker.register('sw.js').then(function () {
    return navigator.serviceWorker.ready;
  }).then(function (registration) {
    // The worker fetches what is missing one file bundle at a time, yielding to the game's own.
    registration.active.postMessage('picquiz-warm');
  }).catch(function (e) {
    console.warn('picquiz: no offline play: ' + e);
  });
}
