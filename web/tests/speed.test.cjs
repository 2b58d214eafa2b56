// The web game's speed on a phone, measured with chromium's own network and CPU emulation, each
// figure printed and held to its goal:
//  - the first download (everything fetched before the first frame: the page's own files only,
//    each once), gzip on the wire and brotli of the same files, at most FIRST_DOWNLOAD_LIMIT;
//  - on a slow-4G line, the loading screen's first paint and the first frame against the bytes'
//    own transfer time;
//  - on a slow-3G line, a first visit's first game: each question's picture on the display and its
//    caption spoken, from the question's entry (the first from the tutorial's OK), while the
//    service worker's background download yields; and the tutorial's instructions spoken;
//  - on a 4G line, a first visit's first game: the played bank kept for offline play before it
//    ends, the strip showing meanwhile;
//  - with the CPU throttled 4x at 412 x 915 and 3 device pixels, two whole games: the game's own
//    update and draw per frame, and each answer's tap to its result on the display;
//  - the idle start screen's share of the main thread over 20 s;
//  - installability: the manifest, its icons and screenshots, the worker in control, offline start.
//
// usage: node web/tests/speed.test.cjs SITE_DIR SCREENSHOT_DIR
'use strict';
const assert = require('node:assert/strict');
const { test, after } = require('node:test');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const pages = require('./phone-pages.cjs');
const { startServer, url, serverLog, launch, phoneTab, open, state, waitFor, shown, tapWhenShown, screenshot, sleep } = pages;

const site = path.resolve(process.argv[2] || 'build-web/site');
const shots = path.resolve(process.argv[3] || 'build-web/browser-test');
pages.useSite(site);
after(() => pages.closeAll());

const FIRST_DOWNLOAD_LIMIT = 1.2 * 1024 * 1024;
// Lines, as the page's and the worker's network emulation: throughput in bytes a second, round
// trip in ms.
const SLOW_3G = { offline: false, downloadThroughput: 50 * 1024, uploadThroughput: 50 * 1024, latency: 400 };
const SLOW_4G = { offline: false, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9, latency: 150 };
const FOUR_G = { offline: false, downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (1.5e6 / 8) * 0.9, latency: 165 };

const kb = (n) => (n / 1024).toFixed(0) + ' KB';
const mb = (n) => (n / 1024 / 1024).toFixed(2) + ' MB';
const ms = (n) => n.toFixed(0) + ' ms';
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { n: s.length, p50: at(0.5), p99: at(0.99), max: s[s.length - 1] };
};
const media = (page) => page.evaluate(() => (Module.picquizMedia ? Module.picquizMedia.events : []));
const offlineNews = (page) => page.evaluate(() => window.picquizOffline.events);
const now = (page) => page.evaluate(() => performance.now());

/// A first visit: a phone tab in a fresh profile (no cache, no worker, no store), whose service
/// worker, once the page registers it, gets the line too (its fetches are its own).
async function firstVisit(line, { w = 412, h = 915, dpr = 3, workerLine = line } = {}) {
  const context = await pages.browser().createBrowserContext();
  const page = await phoneTab(w, h, { context, dpr });
  page.context = context;
  await page.cdp.send('Network.enable');
  if (line) await page.cdp.send('Network.emulateNetworkConditions', line);
  page.worker = context.waitForTarget((t) => t.type() === 'service_worker', { timeout: 60000 }).then(async (target) => {
    const cdp = await target.createCDPSession();
    await cdp.send('Network.enable');
    if (workerLine) await cdp.send('Network.emulateNetworkConditions', workerLine);
    return cdp;
  });
  page.worker.catch(() => {});  // a profile closed before its worker came
  return page;
}

/// Both sides (page and worker) on another line.
async function setLine(page, line) {
  await page.cdp.send('Network.emulateNetworkConditions', line);
  await (await page.worker).send('Network.emulateNetworkConditions', line);
}

/// From the start screen to the first question (character 1).
async function toGame(page) {
  await waitFor(page, 'the start screen', (x) => x.screen === 'start', 60000);
  await tapWhenShown(page, 'play_btn');
  await tapWhenShown(page, 'chara01_btn');
  await tapWhenShown(page, 'nextPG_btn');
}

/// One whole game from its first question, played as a child would: each question answered
/// thinkMs after its caption is heard (or after waitMs without it), the result read 0.7 s. Returns,
/// per question, its entry, when its picture showed and its caption was spoken (from the media
/// log, the page's own clock), when the tutorial's OK was tapped, and each answer's tap.
async function playListening(page, { waitMs = 8000, thinkMs = 1000, answer = () => 'ans1_btn' } = {}) {
  const questions = [];
  for (let q = 1; q <= 10; q++) {
    await waitFor(page, `question ${q}`, (x) => x.screen === 'game' && x.questionNo === q, 30000);
    const record = { q, okAt: null };
    if (await shown(page, 'gameStep1_mc.OK_btn')) {
      // The tutorial: its first words, then its OK shows the options and says the caption.
      await sleep(1500);
      record.okAt = await now(page);
      await tapWhenShown(page, 'gameStep1_mc.OK_btn');
    }
    const entry = await pages.until(`question ${q} in the log`, async () =>
      (await media(page)).filter((e) => e.what === 'question' && e.number === q).pop());
    const from = record.okAt || entry.at;
    const deadline = Date.now() + waitMs;
    let picture = null, caption = null;
    while (Date.now() < deadline && !(picture && caption)) {
      const log = (await media(page)).filter((e) => e.at >= entry.at);
      picture = log.find((e) => e.what === 'shown' && e.number === q) || null;
      caption = log.find((e) => e.what === 'spoken' && e.at >= from && !pages.tutorialWords.includes(e.name)) || null;
      await sleep(50);
    }
    record.entry = entry.at;
    record.picture = picture ? picture.at - entry.at : Infinity;
    record.caption = caption ? caption.at - from : Infinity;
    questions.push(record);
    await sleep(thinkMs);
    record.tapAt = await now(page);
    await tapWhenShown(page, record.okAt ? 'ans_btn' : await answer(q));
    await waitFor(page, `the result of question ${q}`, (x) => x.screen === 'success' || x.screen === 'failure', 20000);
    if (q < 10) {
      await sleep(700);
      await tapWhenShown(page, 'next_btn');
    }
  }
  await waitFor(page, 'the end screen', (x) => x.screen === 'end', 20000);
  return questions;
}

test('the web game on a phone: speed', { timeout: 15 * 60 * 1000 }, async (t) => {
  await startServer();
  await launch();

  await t.test('the first download is the page\'s own files, once each, at most 1.2 MB gzip', async () => {
    const page = await firstVisit(null);
    const requests = [];
    page.cdp.on('Network.loadingFinished', (e) => requests.push({ id: e.requestId, wire: e.encodedDataLength }));
    const urls = new Map();
    page.cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
    const from = serverLog.length;
    await open(page, url());
    // The first frame on the machine's clock, as the server stamps its answers.
    const firstFrame = await page.evaluate(() => performance.timeOrigin + window.picquizBoot.firstFrameMs);
    await sleep(200);
    const sent = serverLog.slice(from).filter((l) => l.time <= firstFrame);
    const files = sent.map((l) => new URL(l.path, url()).pathname);
    const wire = sent.reduce((n, l) => n + l.bytes, 0);
    const pageWire = requests.filter((r) => urls.has(r.id)).reduce((n, r) => n + r.wire, 0);
    // The same files as a host would compress them, with gzip and with brotli.
    let raw = 0, gzip = 0, brotli = 0;
    for (const f of files) {
      const body = fs.readFileSync(path.join(site, f === '/' ? 'index.html' : f.slice(1)));
      raw += body.length;
      if (/\.(png|jpg)$/.test(f)) {
        gzip += body.length;
        brotli += body.length;
        continue;
      }
      gzip += zlib.gzipSync(body, { level: 9 }).length;
      brotli += zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    }
    console.log(`# first download: ${mb(wire)} sent by the server (gzip; ${mb(pageWire)} on the page's wire), ` +
                `${mb(gzip)} gzip -9, ${mb(brotli)} brotli, ${mb(raw)} unpacked, in ${files.length} files: ${files.join(' ')}`);
    assert.ok(wire <= FIRST_DOWNLOAD_LIMIT, `first download ${wire} bytes over ${FIRST_DOWNLOAD_LIMIT}`);
    assert.ok(brotli < gzip);
    for (const f of files) {
      assert.ok(!/\/(examBase|prompts|offline|sounds)\/|offline-media\.json|sw\.js/.test(f), `${f} fetched before the first frame`);
      assert.equal(files.filter((g) => g === f).length, 1, `${f} fetched twice before the first frame`);
    }
    // The worker installs from what the page fetched: no page file comes down a second time.
    await page.worker;
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active, { timeout: 20000 });
    await sleep(1500);
    const again = serverLog.slice(from).map((l) => new URL(l.path, url()).pathname).filter((f) => files.includes(f));
    for (const f of files) assert.equal(again.filter((g) => g === f).length, 1, `${f} fetched again by the worker`);
    await page.context.close();
  });

  await t.test('on slow 4G: the loading screen from the first paint, the first frame as soon as its bytes are here', async () => {
    const page = await firstVisit(SLOW_4G, { workerLine: SLOW_4G });
    const from = serverLog.length;
    await page.goto(url());
    await sleep(1200);
    await screenshot(page, path.join(shots, '412x915'), 'loading');
    const loading = await page.evaluate(() => {
      const box = document.getElementById('loading');
      return { shown: getComputedStyle(box).display !== 'none', name: box.querySelector('.name').textContent,
               icon: !!box.querySelector('svg'), done: Number(box.getAttribute('aria-valuenow')) };
    });
    assert.ok(loading.shown && loading.icon && loading.name === 'Picture Quiz', 'name and icon on the loading screen');
    await page.waitForFunction(() => window.picquizBoot && window.picquizBoot.firstFrameMs, { timeout: 60000 });
    const boot = await page.evaluate(() => ({
      paint: (performance.getEntriesByType('paint').find((e) => e.name === 'first-paint') || {}).startTime,
      frame: window.picquizBoot.firstFrameMs,
    }));
    const bytes = serverLog.slice(from).filter((l) => !/sw\.js|offline|\/(sounds|fonts)\/|icon-|bye/.test(l.path))
      .reduce((n, l) => n + l.bytes, 0);
    const transfer = (bytes / SLOW_4G.downloadThroughput) * 1000;
    console.log(`# slow 4G: first paint ${ms(boot.paint)} (the loading bar at ${loading.done} % 1.2 s in), first frame ` +
                `${ms(boot.frame)}; the ${mb(bytes)}'s own transfer ${ms(transfer)}, so ${ms(boot.frame - transfer)} more`);
    assert.ok(boot.paint <= 1000, `first paint ${boot.paint} ms`);
    assert.ok(boot.frame <= transfer + 1000, `first frame ${boot.frame} ms, transfer ${transfer} ms`);
    await page.context.close();
  });

  await t.test('on slow 3G: each question\'s picture and caption come first, the tutorial\'s words are spoken', async () => {
    // The page's files come at once (a short session, honestly on the slow line from the game's
    // first question), then the game, the worker's download and the game's media share the line.
    const page = await firstVisit(null, { workerLine: SLOW_3G });
    await open(page, url());
    await setLine(page, SLOW_3G);
    await toGame(page);
    const questions = await playListening(page);
    const log = await media(page);
    const tutorial = log.find((e) => e.what === 'spoken' && e.name === pages.tutorialWords[0]);
    const late = log.filter((e) => e.what === 'too-late');
    const first = log.find((e) => e.what === 'question' && e.number === 1);
    const news = await offlineNews(page);
    const last = news[news.length - 1] || {};
    console.log(`# slow 3G, first game: the tutorial's first words spoken ${tutorial ? ms(tutorial.at - first.at) : 'never'} ` +
                `after the question; the background download kept ${last.kept} of ${last.total} files meanwhile, ` +
                `stopped ${last.stops} times for the game`);
    for (const r of questions)
      console.log(`#   question ${r.q}: picture ${ms(r.picture)}, caption spoken ${ms(r.caption)}` +
                  (r.okAt ? ' (from the tutorial\'s OK)' : ''));
    assert.ok(tutorial, 'the tutorial\'s first words are spoken');
    assert.deepEqual(late, [], 'no prompt came too late to be spoken');
    for (const r of questions) {
      const limit = r.q === 1 ? 2000 : 1000;
      assert.ok(r.picture <= limit, `question ${r.q}: picture after ${r.picture} ms`);
      assert.ok(r.caption <= limit, `question ${r.q}: caption after ${r.caption} ms`);
    }
    await page.context.close();
  });

  await t.test('on 4G: ready to play offline within the first game, the strip showing until then', async () => {
    const page = await firstVisit(FOUR_G);
    await open(page, url());
    const start = await page.evaluate(() => window.picquizBoot.firstFrameMs);
    await toGame(page);
    await sleep(600);
    const strip = await page.evaluate(() => {
      const s = document.getElementById('offline');
      const r = s.getBoundingClientRect();
      return { hidden: s.hidden, text: s.querySelector('.text').textContent, top: r.top, bottom: r.bottom };
    });
    await screenshot(page, path.join(shots, '412x915'), 'getting-ready');
    // A child's pace, and still a quick one: each question answered 2.5 s after its caption.
    await playListening(page, { waitMs: 3000, thinkMs: 2500 });
    const ended = await now(page);
    const news = await offlineNews(page);
    const ready = news.find((e) => e.total > 0 && e.kept === e.total);
    const last = news[news.length - 1] || {};
    const rate = last.ms > 0 ? last.bytes / (last.ms / 1000) : Infinity;
    console.log(`# 4G, first game: ${ready ? `ready offline ${ms(ready.at - start)} after the first frame` : 'not ready'}, ` +
                `the game over at ${ms(ended - start)}; ${last.kept} of ${last.total} files, ${mb(last.bytes || 0)} ` +
                `at ${kb(rate)}/s, stopped ${last.stops} times for the game`);
    assert.equal(strip.hidden, false, 'the strip shows while the media come');
    assert.equal(strip.text, 'Getting ready to play offline');
    assert.ok(strip.top >= 412 / 320 * 480 - 1, 'the strip lies below the game');
    assert.ok(rate <= FOUR_G.downloadThroughput * 1.2, `the worker's line was not the emulated one (${rate} B/s)`);
    assert.ok(ready && ready.at <= ended, 'the played bank is kept before the first game ends');
    assert.equal(await page.evaluate(() => document.getElementById('offline').hidden), true, 'the strip goes once ready');
    await page.context.close();
  });

  await t.test('with the CPU 4x slower at 3 device pixels: frames within 16.7 ms, answers shown within 100 ms', async () => {
    const page = await firstVisit(null);
    await open(page, url());
    // The media kept first: the measure is the processor's, not the line's.
    await page.waitForFunction(() => window.picquizOffline.events.some((e) => e.total > 0 && e.kept === e.total),
                               { timeout: 60000, polling: 200 });
    await page.evaluate(() => {
      window.picquizTouches = [];
      addEventListener('touchend', (e) => window.picquizTouches.push(e.timeStamp), { capture: true });
    });
    await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const frames = new Map();
    const keepFrames = async () => {
      for (const [at, spent] of await page.evaluate(() => Module.picquiz.frames())) frames.set(at, spent);
    };
    await toGame(page);
    const from = await now(page);
    await playListening(page, { waitMs: 3000 });
    await keepFrames();
    await tapWhenShown(page, 'restart_btn');
    await playListening(page, { waitMs: 3000 });
    await keepFrames();
    await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const own = stats([...frames].filter(([at]) => at >= from).map(([, spent]) => spent));
    // Each answer's tap to the frame that shows its result.
    const log = (await media(page)).filter((e) => e.what === 'screen' && (e.name === 'success' || e.name === 'failure'));
    const touches = await page.evaluate(() => window.picquizTouches);
    const answers = log.map((e) => e.at - Math.max(...touches.filter((t) => t < e.at)));
    const taps = stats(answers);
    console.log(`# CPU 4x, 412x915 at 3 device pixels, two games: the game's own update and draw per frame p50 ` +
                `${own.p50.toFixed(1)} p99 ${own.p99.toFixed(1)} max ${own.max.toFixed(1)} ms over ${own.n} frames; ` +
                `an answer's tap to its result p50 ${ms(taps.p50)} max ${ms(taps.max)} (${taps.n} answers)`);
    assert.ok(own.p99 <= 16.7, `frame p99 ${own.p99} ms`);
    assert.ok(own.max <= 50, `frame max ${own.max} ms`);
    assert.ok(taps.max <= 100, `an answer took ${taps.max} ms to show`);
    await page.context.close();
  });

  await t.test('the idle start screen costs at most 1 % of the main thread', async () => {
    const page = await phoneTab(412, 915, { dpr: 3 });
    await open(page, url());
    await waitFor(page, 'the start screen', (x) => x.screen === 'start');
    // Idle: nobody has touched it since the page opened, and its figures' bob has come to rest
    // (8 s after the last touch, at the end of the bob then under way).
    await sleep(11000);
    await page.cdp.send('Performance.enable');
    const busy = async () => (await page.cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await busy();
    const from = await now(page);
    const t0 = Date.now();
    await sleep(20000);
    const share = (await busy() - before) / ((Date.now() - t0) / 1000);
    const turns = (await page.evaluate(() => Module.picquiz.frames())).filter(([at]) => at >= from);
    const drawn = turns.filter(([, , drew]) => drew).length;
    const sleeps = await page.evaluate(() => Module.picquizLoop.sleeps);
    console.log(`# idle start screen, 20 s: ${(share * 100).toFixed(2)} % of the main thread; ${turns.length} turns, ` +
                `${drawn} of them drew a frame; the page's frames asleep ${sleeps} times`);
    assert.ok(share <= 0.01, `idle start screen at ${(share * 100).toFixed(2)} %`);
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
