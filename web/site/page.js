// Boots the game's WebAssembly module on this page: the canvas, the loading dots, the service
// worker that keeps the game playable offline, and the hooks the browser tests read.
'use strict';

var Module = {
  canvas: document.getElementById('canvas'),
  // The module reads the architecture before the game is built (see WebPlatform).
  picquizArch: null,
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  preRun: [],
  onAbort: function (what) { console.error('picquiz stopped: ' + what); },
};

// The first frame is on screen: the loading dots go and the boot time is noted for the tests.
function picquizFirstFrame() {
  document.documentElement.classList.add('ready');
  if (!window.picquizBoot) window.picquizBoot = {};
  window.picquizBoot.firstFrameMs = performance.now();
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

// Offline play after the first visit; over plain http (other than localhost) there is none.
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('picquiz: no offline play: ' + e);
    });
  });
}
