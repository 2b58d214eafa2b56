// A phone's first visit, checked for what does not hang on the machine's speed (the times are
// web/bench/phone.cjs's):
//  - the first download (everything fetched before the first frame) is the page's own files only,
//    each once, at most FIRST_DOWNLOAD_LIMIT gzip, smaller still in brotli; the service worker is
//    fetched only after the first frame and installs from what the page fetched;
//  - on a slow-4G line the loading screen (name, icon, bar) shows while the bytes come;
//  - on a 4G line, a first game: each question's picture shows and its caption is spoken, the
//    tutorial's words too; the game's fetches go by need (nothing fetched ahead while a file for
//    the screen or the question is on its way), each file once, the pictures those of the
//    questions played; the offline strip shows below the game while the media come, and goes once
//    the played bank is kept;
//  - the idle start screen, its figures at rest, lets the page's frames sleep (a look may draw once);
//  - installability: the manifest, its icons and screenshots, the worker in control, offline start.
//
// usage: node web/tests/first-visit.test.cjs SITE_DIR SCREENSHOT_DIR
'use strict';
const assert = require('node:assert/strict');
const { test, after } = require('node:test');
const fs = require('node:fs');
const path = require('node:path');
const pages = require('./phone-pages.cjs');
const visits = require('./first-visits.cjs');
const { startServer, url, serverLog, launch, phoneTab, open, waitFor, screenshot, sleep } = pages;
const { SLOW_4G, FOUR_G, media, offlineNews, now, firstVisit, toGame, playListening, firstDownload } = visits;

const site = path.resolve(process.argv[2] || 'build-web/site');
const shots = path.resolve(process.argv[3] || 'build-web/browser-test');
pages.useSite(site);
after(() => pages.closeAll());

const FIRST_DOWNLOAD_LIMIT = 1.2 * 1024 * 1024;
const mb = (n) => (n / 1024 / 1024).toFixed(2) + ' MB';
// The fetch queue's needs, as the media log numbers them.
const NEED_AHEAD = 3;

test('a phone\'s first visit', { timeout: 10 * 60 * 1000 }, async (t) => {
  await startServer();
  await launch();

  await t.test('the first download is the page\'s own files, once each, at most 1.2 MB gzip; the worker comes after', async () => {
    const page = await firstVisit(null);
    const from = serverLog.length;
    await open(page, url());
    const first = await firstDownload(page, serverLog, from, site, url());
    console.log(`# first download: ${mb(first.wire)} sent by the server (gzip), ${mb(first.gzip)} gzip -9, ` +
                `${mb(first.brotli)} brotli, ${mb(first.raw)} unpacked, in ${first.files.length} files: ${first.files.join(' ')}`);
    assert.ok(first.wire <= FIRST_DOWNLOAD_LIMIT, `first download ${first.wire} bytes over ${FIRST_DOWNLOAD_LIMIT}`);
    assert.ok(first.brotli < first.gzip);
    assert.ok(first.files.some((f) => f.endsWith('.wasm')), 'the game came before its first frame');
    for (const f of first.files) {
      assert.ok(!/\/(examBase|prompts|offline|sounds)\/|offline-media\.json|sw\.js/.test(f), `${f} fetched before the first frame`);
      assert.equal(first.files.filter((g) => g === f).length, 1, `${f} fetched twice before the first frame`);
    }
    // The worker installs from what the page fetched: no page file comes down a second time.
    await page.worker;
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active, { timeout: 20000 });
    await sleep(1500);
    const later = serverLog.slice(from).map((l) => new URL(l.path, url()).pathname);
    assert.ok(later.some((f) => f.endsWith('/sw.js')), 'the worker was fetched');
    for (const f of first.files) assert.equal(later.filter((g) => g === f).length, 1, `${f} fetched again by the worker`);
    await page.context.close();
  });

  await t.test('on slow 4G the loading screen shows its name, icon and bar while the bytes come', async () => {
    const page = await firstVisit(SLOW_4G);
    await page.goto(url());
    // Its 1.1 MB take six seconds on this line: a second in, they are still coming.
    await sleep(1000);
    await screenshot(page, path.join(shots, '412x915'), 'loading');
    const loading = await page.evaluate(() => {
      const box = document.getElementById('loading');
      return { shown: getComputedStyle(box).display !== 'none', name: box.querySelector('.name').textContent,
               icon: !!box.querySelector('svg'), bar: box.getAttribute('role'), done: Number(box.getAttribute('aria-valuenow')),
               frame: !!(window.picquizBoot && window.picquizBoot.firstFrameMs) };
    });
    assert.equal(loading.frame, false, 'the game drew before its bytes could have come');
    assert.ok(loading.shown && loading.icon && loading.name === 'Picture Quiz', 'name and icon on the loading screen');
    assert.equal(loading.bar, 'progressbar');
    assert.ok(loading.done >= 0 && loading.done < 100, `the bar at ${loading.done} %`);
    await page.waitForFunction(() => window.picquizBoot && window.picquizBoot.firstFrameMs, { timeout: 90000 });
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none',
                 'the loading screen goes with the first frame');
    await page.context.close();
  });

  await t.test('on 4G, a first game: pictures and captions, fetches by need, the offline strip until the bank is kept', async () => {
    const page = await firstVisit(FOUR_G);
    await open(page, url());
    await toGame(page);
    await sleep(600);
    const strip = await page.evaluate(() => {
      const s = document.getElementById('offline');
      const r = s.getBoundingClientRect();
      return { hidden: s.hidden, text: s.querySelector('.text').textContent, top: r.top, bottom: r.bottom };
    });
    await screenshot(page, path.join(shots, '412x915'), 'getting-ready');
    const questions = await playListening(page, { waitMs: 20000, thinkMs: 1000 });
    const log = await media(page);
    assert.equal(strip.hidden, false, 'the strip shows while the media come');
    assert.equal(strip.text, 'Getting ready to play offline');
    assert.ok(strip.top >= 412 / 320 * 480 - 1, 'the strip lies below the game');
    assert.ok(log.some((e) => e.what === 'spoken' && e.name === pages.tutorialWords[0]), 'the tutorial\'s first words are spoken');
    for (const r of questions) {
      assert.ok(Number.isFinite(r.picture), `question ${r.q}: its picture never showed`);
      assert.ok(Number.isFinite(r.caption), `question ${r.q}: its caption was never spoken`);
    }
    // The queue: nothing fetched ahead while a file for the screen or the question is on its way.
    const underWay = new Map();
    const fetched = [];
    for (const e of log) {
      if (e.what === 'fetch') {
        if (e.number === NEED_AHEAD) {
          const busy = [...underWay].filter(([, need]) => need !== NEED_AHEAD).map(([u]) => u);
          assert.deepEqual(busy, [], `${e.name} fetched ahead while these were on their way`);
        }
        underWay.set(e.name, e.number);
        fetched.push(e.name);
      } else if (e.what === 'arrived' || e.what === 'failed') {
        underWay.delete(e.name);
      }
    }
    assert.ok(fetched.some((u) => /\.jpg$/.test(u)), 'the game fetched its pictures');
    for (const u of fetched) assert.equal(fetched.filter((v) => v === u).length, 1, `${u} fetched ${fetched.filter((v) => v === u).length} times`);
    // The pictures fetched are those of the questions played: one each, none fetched ahead in vain.
    const pictures = fetched.filter((u) => /(^|\/)examBase\/.*\.jpg$/.test(u));
    assert.equal(pictures.length, questions.length, `${pictures.length} pictures for ${questions.length} questions: ${pictures.join(' ')}`);
    // The strip goes once the played bank is kept (the background download's time is the benchmark's).
    await pages.until('the played bank kept offline', async () =>
      (await offlineNews(page)).some((e) => e.total > 0 && e.kept === e.total), 120000);
    await sleep(200);
    assert.equal(await page.evaluate(() => document.getElementById('offline').hidden), true, 'the strip goes once ready');
    await page.context.close();
  });

  await t.test('the idle start screen, its figures at rest, lets the page\'s frames sleep', async () => {
    const page = await phoneTab(412, 915, { dpr: 3 });
    await open(page, url());
    await waitFor(page, 'the start screen', (x) => x.screen === 'start');
    // Nobody has touched it since the page opened: its figures' bob comes to rest 8 s on, at the
    // end of the bob then under way.
    await sleep(11000);
    const from = await now(page);
    const sleepsBefore = await page.evaluate(() => Module.picquizLoop.sleeps);
    await sleep(4000);
    const turns = (await page.evaluate(() => Module.picquiz.frames())).filter(([at]) => at >= from);
    const drawn = turns.filter(([, , drew]) => drew).length;
    const sleeps = await page.evaluate(() => Module.picquizLoop.sleeps) - sleepsBefore;
    console.log(`# idle start screen, 4 s: ${turns.length} turns, ${drawn} of them drew a frame; asleep ${sleeps} times`);
    // Awake, the page turns 30 times a second and draws each turn; asleep it looks every 3 s at
    // the latest (a look may draw once, when a timer of the screen came due).
    assert.ok(sleeps > 0, 'the page\'s frames never slept');
    assert.ok(turns.length <= 8, `${turns.length} turns in 4 s`);
    assert.ok(drawn <= 2, `${drawn} frames drawn in 4 s`);
    await page.close();
  });

  await t.test('installable: manifest, icons, screenshots, theme colour, a worker in control, offline start', async () => {
    const page = await phoneTab(412, 915, { dpr: 3 });
    await open(page, url());
    await page.waitForFunction(async () => !!navigator.serviceWorker.controller ||
                                            !!(await navigator.serviceWorker.ready).active, { timeout: 20000 });
    await open(page, url());
    const errors = (await page.cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    const { url: manifestUrl, data } = await page.cdp.send('Page.getAppManifest');
    const manifest = JSON.parse(data);
    const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose || 'any'}`);
    const shotsOf = (manifest.screenshots || []).map((s) => `${s.form_factor} ${s.sizes}`);
    console.log(`# installable: ${errors.length ? errors.map((e) => e.errorId).join(', ') : 'no errors'}; ` +
                `icons ${icons.join(', ')}; screenshots ${shotsOf.join(', ')}; theme ${manifest.theme_color}`);
    assert.deepEqual(errors, []);
    assert.ok(manifestUrl.endsWith('/manifest.webmanifest'));
    for (const want of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(icons.includes(want), want);
    for (const form of ['narrow', 'wide']) {
      const s = manifest.screenshots.find((x) => x.form_factor === form);
      assert.ok(s, `a ${form} screenshot`);
      const [w, h] = s.sizes.split('x').map(Number);
      assert.ok(form === 'wide' ? w > h : h > w, `${form} screenshot ${s.sizes}`);
      const file = fs.readFileSync(path.join(site, s.src));
      assert.deepEqual([file.readUInt32BE(16), file.readUInt32BE(20)], [w, h], `${s.src} has its stated size`);
    }
    assert.equal(manifest.theme_color, await page.evaluate(() => document.querySelector('meta[name=theme-color]').content));
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the worker controls the page');
    // Offline start: the page and its first frame with no network at all.
    await page.cdp.send('Network.enable');
    await page.cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await open(page, url());
    assert.ok(await page.evaluate(() => window.picquizBoot.firstFrameMs > 0));
    await page.cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.close();
  });
});
