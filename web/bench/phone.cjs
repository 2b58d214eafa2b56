// The web game's speed on a phone, measured with chromium's own network and CPU emulation at
// 412 x 915 and 3 device pixels, each figure against its goal, printed as one table (the same
// columns as bench/run's; --rows FILE also writes its rows as JSON lines for bench/table.py):
//  - the first download (everything fetched before the first frame), gzip and brotli;
//  - on a slow-4G line: the loading screen's first paint, and the first frame against its floor,
//    the bytes' own transfer time on that line;
//  - on a slow-3G line, a first visit's first game: each question's picture on the display and its
//    caption spoken, from the question's entry (the first from the tutorial's OK), while the
//    service worker's background download yields; prompts that came too late to be spoken;
//  - on a 4G line, a first visit's first game: the played bank kept for offline play before it ends;
//  - with the CPU throttled 4x, two whole games: the game's own update and draw per frame, and each
//    answer's tap to its result on the display;
//  - the idle start screen's share of the main thread over 20 s.
// The figures are the machine's: say its load (uptime) with them.
//
// usage: node web/bench/phone.cjs [SITE_DIR] [--rows FILE] [--only NAME,...]
//   NAME: download, slow4g, slow3g, 4g, cpu4x, idle
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const pages = require('../tests/phone-pages.cjs');
const visits = require('../tests/first-visits.cjs');
const { startServer, url, serverLog, launch, phoneTab, open, waitFor, tapWhenShown, sleep } = pages;
const { SLOW_3G, SLOW_4G, FOUR_G, media, offlineNews, now, firstVisit, setLine, toGame, playListening, firstDownload } = visits;

const argv = process.argv.slice(2);
const option = (name) => {
  const k = argv.indexOf(name);
  if (k < 0) return null;
  const v = argv[k + 1];
  argv.splice(k, 2);
  return v;
};
const rowsFile = option('--rows');
const only = (option('--only') || 'download,slow4g,slow3g,4g,cpu4x,idle').split(',');
const site = path.resolve(argv[0] || 'build-web/site');
pages.useSite(site);

const FRAME_MS = 1000 / 60;
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { n: s.length, min: s[0], p50: at(0.5), p99: at(0.99), max: s[s.length - 1] };
};

const rows = [];
/// A row of the table: its figure, and where there is one its floor; met is true, false or null
/// (only reported).
function row(figure, unit, value, goal, met, { min = null, max = null, floor = null } = {}) {
  rows.push({ figure: `9. web phone: ${figure}`, unit, value, min, max, floor, floor_min: null, floor_max: null, goal, met });
}

async function download() {
  const page = await firstVisit(null);
  const from = serverLog.length;
  await open(page, url());
  const d = await firstDownload(page, serverLog, from, site, url());
  const kib = (n) => n / 1024;
  row(`first download, gzip -9 (${d.files.length} files)`, 'KiB', kib(d.gzip), '<= 1228.8 KiB', d.gzip <= 1.2 * 1024 * 1024);
  row('first download, brotli 11', 'KiB', kib(d.brotli), 'report', null);
  row('first download, unpacked', 'KiB', kib(d.raw), 'report', null);
  await page.context.close();
}

async function slow4g() {
  const page = await firstVisit(SLOW_4G);
  const from = serverLog.length;
  await page.goto(url());
  await page.waitForFunction(() => window.picquizBoot && window.picquizBoot.firstFrameMs, { timeout: 90000 });
  const boot = await page.evaluate(() => ({
    paint: (performance.getEntriesByType('paint').find((e) => e.name === 'first-paint') || {}).startTime,
    frame: window.picquizBoot.firstFrameMs,
  }));
  // The page's own bytes before the first frame (the worker and the sounds come after it).
  const bytes = serverLog.slice(from).filter((l) => !/sw\.js|offline|\/(sounds|fonts)\/|icon-|bye/.test(l.path))
    .reduce((n, l) => n + l.bytes, 0);
  const transfer = (bytes / SLOW_4G.downloadThroughput) * 1000;
  row('slow 4G, first paint (the loading screen)', 'ms', boot.paint, '<= 1000 ms', boot.paint <= 1000);
  row('slow 4G, first frame (floor: the bytes\' transfer)', 'ms', boot.frame, '<= floor + 1000 ms',
      boot.frame <= transfer + 1000, { floor: transfer });
  await page.context.close();
}

async function slow3g() {
  // The page's files come at once (a short session, honestly on the slow line from the game's
  // first question), then the game, the worker's download and the game's media share the line.
  const page = await firstVisit(null, { workerLine: SLOW_3G });
  await open(page, url());
  await setLine(page, SLOW_3G);
  await toGame(page);
  const questions = await playListening(page);
  const log = await media(page);
  const first = log.find((e) => e.what === 'question' && e.number === 1);
  const tutorial = log.find((e) => e.what === 'spoken' && e.name === pages.tutorialWords[0]);
  const late = log.filter((e) => e.what === 'too-late').length;
  const q1 = questions[0];
  const rest = questions.slice(1);
  const worst = (key) => Math.max(...rest.map((r) => r[key]));
  const median = (key) => stats(rest.map((r) => r[key])).p50;
  row('slow 3G, tutorial\'s first words from question 1', 'ms', tutorial ? tutorial.at - first.at : Infinity, 'report', null);
  row('slow 3G, question 1 picture', 'ms', q1.picture, '<= 2000 ms', q1.picture <= 2000);
  row('slow 3G, question 1 caption (from the tutorial\'s OK)', 'ms', q1.caption, '<= 2000 ms', q1.caption <= 2000);
  row('slow 3G, questions 2-10 picture, median (max)', 'ms', median('picture'), '<= 1000 ms', worst('picture') <= 1000,
      { min: Math.min(...rest.map((r) => r.picture)), max: worst('picture') });
  row('slow 3G, questions 2-10 caption, median (max)', 'ms', median('caption'), '<= 1000 ms', worst('caption') <= 1000,
      { min: Math.min(...rest.map((r) => r.caption)), max: worst('caption') });
  row('slow 3G, prompts too late to be spoken', 'n', late, '0', late === 0);
  await page.context.close();
}

async function fourG() {
  const page = await firstVisit(FOUR_G);
  await open(page, url());
  const start = await page.evaluate(() => window.picquizBoot.firstFrameMs);
  await toGame(page);
  // A child's pace, and still a quick one: each question answered 2.5 s after its caption.
  await playListening(page, { waitMs: 3000, thinkMs: 2500 });
  const ended = await now(page);
  const news = await offlineNews(page);
  const ready = news.find((e) => e.total > 0 && e.kept === e.total);
  const last = news[news.length - 1] || {};
  const rate = last.ms > 0 ? last.bytes / (last.ms / 1000) : Infinity;
  const readyAt = ready ? ready.at - start : Infinity;
  row('4G, played bank kept offline after the first frame (floor: the game\'s end)', 'ms', readyAt,
      '<= floor', readyAt <= ended - start, { floor: ended - start });
  // The emulated line held the worker too (else the figure above says nothing).
  row('4G, the worker\'s download rate', 'KiB/s', rate / 1024, `<= ${(FOUR_G.downloadThroughput * 1.2 / 1024).toFixed(0)} KiB/s`,
      rate <= FOUR_G.downloadThroughput * 1.2);
  await page.context.close();
}

/// The throttle's own effect on a fixed piece of work: a loop calibrated to take workMs at full
/// speed, then timed `times` times (a frame's turn apart) under the 4x throttle. The emulation
/// suspends the page's thread in 200 us slices from a thread of its own; on a busy machine that
/// thread is late to resume it, and the work takes more than 4x. Its p99 is the frames' floor.
async function throttledWork(page, workMs = 2, times = 300) {
  const loops = await page.evaluate((ms) => {
    const spin = (n) => { let x = 0; for (let i = 0; i < n; i++) x = (x * 1103515245 + 12345) % 2147483648; return x; };
    let n = 1000;
    for (;;) {
      const t = performance.now();
      spin(n);
      const took = performance.now() - t;
      if (took > 20) return Math.round(n * ms / took);
      n *= 2;
    }
  }, workMs);
  await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const took = await page.evaluate(async (n, k) => {
    const spin = (m) => { let x = 0; for (let i = 0; i < m; i++) x = (x * 1103515245 + 12345) % 2147483648; return x; };
    const out = [];
    for (let j = 0; j < k; j++) {
      await new Promise((r) => setTimeout(r, 16));
      const t = performance.now();
      spin(n);
      out.push(performance.now() - t);
    }
    return out;
  }, loops, times);
  await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  return stats(took);
}

async function cpu4x() {
  const page = await firstVisit(null);
  await open(page, url());
  // The media kept first: the measure is the processor's, not the line's.
  await page.waitForFunction(() => window.picquizOffline.events.some((e) => e.total > 0 && e.kept === e.total),
                             { timeout: 120000, polling: 200 });
  await page.evaluate(() => {
    window.picquizTouches = [];
    addEventListener('touchend', (e) => window.picquizTouches.push(e.timeStamp), { capture: true });
  });
  const floorBefore = await throttledWork(page);
  await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const frames = new Map();
  const keepFrames = async () => {
    for (const [at, spent] of await page.evaluate(() => Module.picquiz.frames())) frames.set(at, spent);
  };
  await toGame(page);
  const from = await now(page);
  await playListening(page, { waitMs: 3000 });
  await keepFrames();
  // Again: tapped until the end screen takes it (a tap while its figures still come is not one).
  for (let k = 0; k < 5 && (await pages.state(page)).screen === 'end'; k++) {
    await tapWhenShown(page, 'restart_btn');
    await sleep(1500);
  }
  await playListening(page, { waitMs: 3000 });
  await keepFrames();
  await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const floorAfter = await throttledWork(page);
  const own = stats([...frames].filter(([at]) => at >= from).map(([, spent]) => spent));
  // Each answer's tap to the frame that shows its result.
  const log = (await media(page)).filter((e) => e.what === 'screen' && (e.name === 'success' || e.name === 'failure'));
  const touches = await page.evaluate(() => window.picquizTouches);
  const taps = stats(log.map((e) => e.at - Math.max(...touches.filter((t) => t < e.at))));
  // The floor: 2 ms of full-speed work under the same throttle, before and after the games (the
  // worse of the two); an ideal 4x would make it 8 ms every time.
  const floor = [floorBefore, floorAfter].reduce((a, b) => (b.p99 > a.p99 ? b : a));
  row(`CPU 4x, own update+draw p50 (${own.n} frames, two games; floor: 2 ms of work throttled, p50)`, 'ms', own.p50, 'report', null,
      { floor: floor.p50 });
  row('CPU 4x, own update+draw p99 (floor: p99)', 'ms', own.p99, `<= ${FRAME_MS.toFixed(1)} ms`, own.p99 <= FRAME_MS, { floor: floor.p99 });
  row('CPU 4x, own update+draw max (floor: max)', 'ms', own.max, '<= 50 ms', own.max <= 50, { floor: floor.max });
  row(`CPU 4x, an answer's tap to its result, p50 (max; ${taps.n} answers)`, 'ms', taps.p50, 'max <= 100 ms', taps.max <= 100,
      { min: taps.min, max: taps.max });
  await page.context.close();
}

async function idle() {
  const page = await phoneTab(412, 915, { dpr: 3 });
  await open(page, url());
  await waitFor(page, 'the start screen', (x) => x.screen === 'start');
  // Idle: nobody has touched it since the page opened, and its figures' bob has come to rest.
  await sleep(11000);
  await page.cdp.send('Performance.enable');
  const busy = async () => (await page.cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  const t0 = Date.now();
  await sleep(20000);
  const share = (await busy() - before) / ((Date.now() - t0) / 1000);
  row('idle start screen, share of the main thread over 20 s', '%', share * 100, '<= 1 %', share <= 0.01);
  await page.close();
}

function print() {
  const fmt = (v) => (v === null || v === undefined ? '-' : !Number.isFinite(v) ? 'never' : v >= 100 ? v.toFixed(0) : v.toFixed(2));
  const head = ['figure', 'value', 'min..max', 'floor', 'goal', 'met?'];
  const lines = rows.map((r) => [r.figure, `${fmt(r.value)} ${r.unit}`, r.min === null ? '-' : `${fmt(r.min)}..${fmt(r.max)}`,
    r.floor === null ? '-' : `${fmt(r.floor)} ${r.unit}`, r.goal, r.met === null ? 'report' : r.met ? 'yes' : 'NO']);
  const widths = head.map((h, k) => Math.max(h.length, ...lines.map((l) => l[k].length)));
  const line = (cells) => cells.map((c, k) => (k === 0 ? c.padEnd(widths[k]) : c.padStart(widths[k]))).join(' | ');
  console.log(`load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  console.log(line(head));
  console.log(widths.map((w) => '-'.repeat(w)).join('-|-'));
  for (const l of lines) console.log(line(l));
  if (rowsFile) fs.writeFileSync(rowsFile, rows.map((r) => JSON.stringify(r)).join('\n') + '\n');
}

(async () => {
  await startServer();
  await launch();
  const runs = { download, slow4g, slow3g, '4g': fourG, cpu4x, idle };
  for (const name of only) {
    if (!runs[name]) throw new Error(`no figure ${name}`);
    process.stderr.write(`measuring ${name}...\n`);
    try {
      await runs[name]();
    } catch (e) {
      // One figure's failure (a page that timed out on a busy machine) leaves the others' rows.
      console.error(e);
      row(`${name}: not measured (${String(e.message).split('\n')[0]})`, '-', null, '-', false);
    }
  }
  print();
  await pages.closeAll();
})().catch(async (e) => {
  console.error(e);
  await pages.closeAll().catch(() => {});
  process.exit(1);
});
