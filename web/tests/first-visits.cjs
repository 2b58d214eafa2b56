// A phone's first visit to the site, for the browser tests and the phone benchmark: emulated
// lines (as chromium's network emulation takes them), a tab in a fresh profile whose service
// worker gets the line too, and a whole game played as a child would, noting from the page's
// media log when each question's picture showed and its caption was spoken.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const pages = require('./phone-pages.cjs');
const { phoneTab, waitFor, shown, tapWhenShown, sleep } = pages;

// Throughput in bytes a second, round trip in ms.
const SLOW_3G = { offline: false, downloadThroughput: 50 * 1024, uploadThroughput: 50 * 1024, latency: 400 };
const SLOW_4G = { offline: false, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9, latency: 150 };
const FOUR_G = { offline: false, downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (1.5e6 / 8) * 0.9, latency: 165 };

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
/// log, the page's own clock; Infinity when not within waitMs), when the tutorial's OK was tapped,
/// and each answer's tap.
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

/// What the page fetched before its first frame (the server's log, stamped on the machine's
/// clock, from entry `from` on): the files in order, the server's bytes (gzip on the wire), and the
/// same files as a host would compress them with gzip -9 and brotli 11. Call once the page opened.
async function firstDownload(page, serverLog, from, siteDir, base) {
  const firstFrame = await page.evaluate(() => performance.timeOrigin + window.picquizBoot.firstFrameMs);
  await sleep(200);  // the server's log line comes as its answer ends
  const sent = serverLog.slice(from).filter((l) => l.time <= firstFrame);
  const files = sent.map((l) => new URL(l.path, base).pathname);
  const wire = sent.reduce((n, l) => n + l.bytes, 0);
  let raw = 0, gzip = 0, brotli = 0;
  for (const f of files) {
    const body = fs.readFileSync(path.join(siteDir, f === '/' ? 'index.html' : f.slice(1)));
    raw += body.length;
    if (/\.(png|jpg)$/.test(f)) {
      gzip += body.length;
      brotli += body.length;
      continue;
    }
    gzip += zlib.gzipSync(body, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { firstFrame, files, wire, raw, gzip, brotli };
}

module.exports = { SLOW_3G, SLOW_4G, FOUR_G, media, offlineNews, now, firstVisit, setLine, toGame, playListening, firstDownload };
