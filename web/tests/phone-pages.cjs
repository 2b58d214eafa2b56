// Pages of the web game in Debian's chromium, headless, driven through puppeteer-core by touch as a
// phone would: the site's server (with a log of what it sent), the browser, phone tabs, the game's
// state and elements as the page reports them, taps, and whole games played by touch. Shared by
// the browser tests (browser.test.cjs, first-visit.test.cjs) and the benchmarks.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const puppeteer = require('puppeteer-core');

let site = path.resolve('build-web/site');
/// The built site the pages come from (the site folder of web/build).
function useSite(dir) {
  site = path.resolve(dir);
  readPrompts();
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- The site's server, on a fixed port once chosen: the origin keeps the service worker and
// IndexedDB, and the offline test stops it and later starts it again.
let server = null;
let port = 0;
/// Every answer the server sent, in order: {at: Date.now() when the test heard of it, path, status,
/// bytes}.
const serverLog = [];
async function startServer() {
  server = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), site, String(port), '--log'],
                 { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve, reject) => {
    let text = '';
    let listening = false;
    server.stdout.on('data', (d) => {
      text += d;
      let cut;
      while ((cut = text.indexOf('\n')) >= 0) {
        const one = text.slice(0, cut);
        text = text.slice(cut + 1);
        if (one.startsWith('{')) serverLog.push({ ...JSON.parse(one), at: Date.now() });
        else if (!listening && one.startsWith('serving ')) {
          listening = true;
          resolve(one);
        }
      }
    });
    server.on('exit', (code) => reject(new Error('server exited ' + code)));
  });
  port = Number(/:(\d+)\//.exec(line)[1]);
}
function stopServer() {
  if (!server) return Promise.resolve();
  const s = server;
  server = null;
  return new Promise((resolve) => {
    s.on('exit', resolve);
    s.kill('SIGTERM');
  });
}
const url = (p = '') => `http://127.0.0.1:${port}/${p}`;

// --- The site's spoken prompts: file by text, as the prompt maker listed them (the tutorial's two
// steps first, then the game's own words, then the banks' texts).
const promptFile = new Map();
const tutorialWords = [];
// The played bank's records, and its pictures' captions (the picture list).
const captionOfPicture = new Map();
for (const line of fs.readFileSync(path.join(__dirname, '..', '..', 'content', 'pictures.tsv'), 'utf8').split('\n')) {
  const [pic, bank, caption] = line.split('\t');
  if (bank === 'Tavimo' && caption) captionOfPicture.set(pic, caption);
}
const tavimo = fs.readFileSync(path.join(__dirname, '..', '..', 'content', 'Tavimo.jsonl'), 'utf8').split('\n').filter((l) => l.trim())
  .map((l) => JSON.parse(l));
// The game's own words (praise, the right answer's lead-in, numbers, the dialogs, the friends...):
// the prompt maker lists them after the tutorial's and before the bank's first record, whose
// caption comes first. The game may fetch these whenever it says them.
const gameWords = [];
function readPrompts() {
  promptFile.clear();
  for (const line of fs.readFileSync(path.join(site, 'prompts', 'prompts.tsv'), 'utf8').split('\n')) {
    if (!line || line.startsWith('#')) continue;
    const [file, text] = line.split('\t');
    promptFile.set(text, file);
  }
  tutorialWords.splice(0, tutorialWords.length, ...[...promptFile.keys()].slice(0, 2));
  const listed = [...promptFile.keys()];
  gameWords.splice(0, gameWords.length, ...listed.slice(2, listed.indexOf(captionOfPicture.get(tavimo[0].pic))));
  assert.ok(gameWords.length > 40 && gameWords.every((t) => !tutorialWords.includes(t)), 'the game\'s own words are listed');
}

// --- Chromium: Debian's, headless; no sandbox only when running as root, where it cannot start.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'picquiz-chromium-'));
let browser = null;
async function launch() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-default-apps',
    '--disable-sync', '--disable-extensions', '--no-first-run', '--no-default-browser-check',
    '--metrics-recording-only', '--mute-audio', '--disable-features=Translate,MediaRouter',
    '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: process.env.PICQUIZ_CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args });
}

const PHONE_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36';
const PHONE_UA_DATA = { platform: 'Android', platformVersion: '14', architecture: 'arm', model: 'Pixel 8', mobile: true,
  bitness: '64', brands: [{ brand: 'Chromium', version: '126' }] };

/// A tab emulating a touch phone of w x h CSS pixels (an ARM phone unless desktop), in the browser's
/// own profile or in another context (a profile of its own: no store, no service worker yet). It
/// keeps the prompt files it asked the site for, in order, in page.promptsFetched.
async function phoneTab(w, h, { desktop = false, context = browser, dpr = 2 } = {}) {
  const page = await context.newPage();
  page.promptsFetched = [];
  page.on('request', (r) => {
    const p = new URL(r.url()).pathname;
    if (p.startsWith('/prompts/')) page.promptsFetched.push(p.slice(1));
  });
  page.on('pageerror', (e) => console.log(`# page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') console.log(`# console: ${m.text()}`); });
  if (!desktop) await page.setUserAgent(PHONE_UA, PHONE_UA_DATA);
  await page.setViewport({ width: w, height: h, deviceScaleFactor: desktop ? 1 : dpr, isMobile: !desktop, hasTouch: !desktop });
  page.cdp = await page.createCDPSession();
  return page;
}

/// A phone tab in a browser window of its own, so that it is shown (and plays) beside the others.
/// A deaf tab never hears of the other tabs' saves, as a page the browser froze meanwhile.
async function tabOfItsOwn(w, h, { deaf = false } = {}) {
  const name = `about:blank#tab-${Math.random().toString(36).slice(2)}`;
  const session = await browser.target().createCDPSession();
  await session.send('Target.createTarget', { url: name, newWindow: true });
  const page = await (await browser.waitForTarget((t) => t.url() === name)).page();
  await session.detach();
  page.on('pageerror', (e) => console.log(`# page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') console.log(`# console: ${m.text()}`); });
  await page.setUserAgent(PHONE_UA, PHONE_UA_DATA);
  await page.setViewport({ width: w, height: h, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  if (deaf) {
    await page.evaluateOnNewDocument(() => {
      const Channel = window.BroadcastChannel;
      window.BroadcastChannel = class extends Channel {
        set onmessage(f) {}
        get onmessage() { return null; }
      };
    });
  }
  page.cdp = await page.createCDPSession();
  return page;
}

async function open(page, address = url()) {
  await page.goto(address);
  await page.waitForFunction(() => window.picquizBoot && window.picquizBoot.firstFrameMs, { timeout: 30000 });
}

/// The game's state now. Every text it asked to be said since the last state line is kept, in
/// order, in page.said; the state notes how many page.said then held (saidUpTo).
const state = async (page) => {
  const s = JSON.parse(await page.evaluate(() => Module.picquiz.query('state')));
  if (!page.said) page.said = [];
  if (s.said) page.said.push(...s.said);
  s.saidUpTo = page.said.length;
  return s;
};
async function element(page, name) {
  const line = await page.evaluate((n) => Module.picquiz.query('element ' + n), name);
  return line ? JSON.parse(line) : null;
}
async function waitFor(page, what, check, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const s = await state(page);
    if (check(s)) return s;
    if (Date.now() > until) throw new Error(`waited ${timeoutMs} ms for ${what}; screen ${s.screen}`);
    await sleep(50);
  }
}
async function shown(page, name) {
  const e = await element(page, name);
  return !!(e && e.onDisplay && e.shown && e.enabled !== false);
}
/// Whether an element takes a finger now: shown, nothing over it, and wired (a panel wires its
/// buttons at a step of its own, so a press in its first frames is lost, however long the page
/// took to get there).
async function ready(page, name) {
  return (await shown(page, name)) && page.evaluate((n) => Module.picquiz.takesPress(n), name);
}
/// Waits until check() holds (an async function of nothing), polling the page.
async function until(what, check, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`waited ${timeoutMs} ms for ${what}`);
    await sleep(50);
  }
}

/// A finger's tap at the centre of an element, as a phone's touch screen sends it.
async function tap(page, name) {
  const at = await page.evaluate((n) => Module.picquiz.locate(n), name);
  assert.ok(at, `${name} is on the display`);
  const [x, y] = at.split(' ').map(Number);
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await sleep(40);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function tapWhenShown(page, name, timeoutMs = 20000) {
  await until(`${name} to take a finger`, () => ready(page, name), timeoutMs);
  await tap(page, name);
}

async function screenshot(page, dir, name) {
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, name + '.png') });
}

/// The question just drawn, heard: its caption's and options' prompts were fetched when it was
/// drawn or before (each a file of the site's; no prompt of a bank's text is fetched that the
/// game has not drawn, or will not draw as its next question: what was fetched by the last
/// question's check was all drawn by this one), and once its options show the question reaches
/// the mixer; on question 2 the reading goes on to its end, the options said A to D after the
/// caption and heard, each glowing while it is said; on question 3 a tap on the second option's
/// speaker says that option.
async function checkSpoken(page, q, drawn, before) {
  const asked = await waitFor(page, `question ${q} asked aloud`,
    (x) => x.screen === 'game' && x.questionNo === q && x.q_timer.running && x.promptsAsked > before.promptsAsked);
  const caption = captionOfPicture.get(tavimo[asked.getQu].pic);
  const texts = [caption];
  for (let n = 1; n <= 4; n++) texts.push((await element(page, `ans${n}_text`)).text);
  for (const t of texts) {
    assert.ok(promptFile.has(t), `the site has a prompt for "${t}"`);
    drawn.add(promptFile.get(t));
  }
  // The page asks for the prompts as it draws, but the browser reports a request a little later
  // (later still on a busy machine): wait a while for each before calling it missing.
  for (let tries = 0; tries < 200 && !texts.every((t) => page.promptsFetched.includes(promptFile.get(t))); tries++)
    await new Promise((r) => setTimeout(r, 50));
  const fetched = new Set(page.promptsFetched);
  for (const t of texts) assert.ok(fetched.has(promptFile.get(t)), `question ${q}: "${t}" fetched once drawn`);
  for (const f of page.fetchedByLastCheck || []) assert.ok(drawn.has(f), `${f} fetched more than a question ahead`);
  page.fetchedByLastCheck = fetched;
  await waitFor(page, `question ${q} heard`, (x) => x.audio.prompts > before.audio.prompts && x.audio.lastPrompt === caption);
  if (q === 2) {
    // Each option heard in turn, glowing while it is said.
    for (let n = 1; n <= 4; n++) {
      await waitFor(page, `option ${n} of question ${q} heard`, (x) => x.audio.lastPrompt === texts[n]);
      const glow = await element(page, `ans${n}_btn.reading_mc`);
      assert.ok(glow && glow.visible, `option ${n} glows while it is said`);
    }
    const after = await waitFor(page, `question ${q} read to its end`, (x) => x.audio.prompts >= before.audio.prompts + 5);
    const said = page.said.slice(before.saidUpTo);
    const at = said.indexOf(caption);
    assert.deepEqual(said.slice(at, at + 5), texts, `question ${q}: the caption, then A to D`);
    assert.equal(after.screen, 'game');
  }
  if (q === 3) {
    const heard = (await state(page)).audio.prompts;
    await tapWhenShown(page, 'ans2_say_btn');
    await waitFor(page, 'the second option heard', (x) => x.audio.prompts > heard && x.audio.lastPrompt === texts[2]);
    assert.equal((await state(page)).screen, 'game', 'a speaker answers nothing');
  }
}

/// Plays one whole game by touch from the screen it is on (splash, start or end) to the end
/// screen, taking a screenshot of every screen the first time it shows; with voice, checks every
/// question's prompts (checkSpoken). Options besides: the character (from the start screen),
/// which button answers question q (a different one each question), what to do after each
/// answer's result, and what to wait for before the last answer.
async function playGame(page, dir, { voice = false, character = 2, answer = (q) => `ans${((q - 1) % 4) + 1}_btn`,
                                     afterAnswer = async () => {}, beforeLast = async () => {} } = {}) {
  const seen = new Set();
  // Prompt files the game may have fetched so far: the tutorial's words, said before any option,
  // and its own words, said on any screen.
  const drawn = new Set([...tutorialWords, ...gameWords].map((t) => promptFile.get(t)));
  const snap = async (name) => {
    // Whatever the screen shows, every character of it has a glyph in the packed fonts.
    assert.equal(await page.evaluate(() => Module.picquiz.missingCharacters()), '', `a character without a glyph on ${name}`);
    if (!dir || seen.has(name)) return;
    seen.add(name);
    await screenshot(page, dir, name);
  };
  let s = await state(page);
  const hatsBefore = s.store;
  // What was asked and heard before the tap that draws the next question.
  let before = null;
  if (s.screen === null) {
    await snap('splash');
    s = await waitFor(page, 'the start screen', (x) => x.screen === 'start');
  }
  if (s.screen === 'start') {
    await sleep(300);
    await snap('start');
    await tapWhenShown(page, 'play_btn');
    await waitFor(page, 'character selection', (x) => x.screen === 'charactor');
    await sleep(300);
    await snap('charactor');
    await tapWhenShown(page, `chara0${character}_btn`);
    before = await state(page);
    await tapWhenShown(page, 'nextPG_btn');
  } else {
    assert.equal(s.screen, 'end');
    before = await state(page);
    await tapWhenShown(page, 'restart_btn');
  }
  for (let q = 1; q <= 10; q++) {
    s = await waitFor(page, `question ${q}`, (x) => x.screen === 'game' && x.questionNo === q);
    if (await shown(page, 'gameStep1_mc.OK_btn')) {
      await sleep(300);
      await snap('tutorial');
      const stepOne = await state(page);
      await tapWhenShown(page, 'gameStep1_mc.OK_btn');
      if (voice) await checkSpoken(page, q, drawn, stepOne);
      await tapWhenShown(page, 'ans_btn');
    } else {
      // The picture arrives and the iris opens; then an answer, a different one each question.
      await waitFor(page, 'the countdown', (x) => x.q_timer && x.q_timer.running);
      if (voice) await checkSpoken(page, q, drawn, before);
      // The first question photographed waits for its picture's iris to open whole.
      await sleep(dir && !seen.has('game') ? 2200 : 400);
      await snap('game');
      if (q === 10) await beforeLast();
      await tapWhenShown(page, await answer(q, await state(page)));
    }
    s = await waitFor(page, `the result of question ${q}`, (x) => x.screen === 'success' || x.screen === 'failure');
    if (voice && q === 2) {
      // Its feedback heard: praise, or the right answer's lead-in.
      await waitFor(page, `the feedback of question ${q} heard`, (x) => gameWords.includes(x.audio.lastPrompt));
    }
    await afterAnswer(q);
    if (q < 10) {
      await sleep(300);
      // Photographed once the points have counted up to the score.
      for (let until = Date.now() + 3000; dir && s.screen === 'success' && !seen.has(s.screen) && Date.now() < until;) {
        const shown = await element(page, 'score2_text');
        if (shown && shown.text === String((await state(page)).score)) break;
        await sleep(50);
      }
      await snap(s.screen);
      before = await state(page);
      await tapWhenShown(page, 'next_btn');
    }
  }
  s = await waitFor(page, 'the end screen', (x) => x.screen === 'end', 10000);
  if (voice) {
    // The last question tells nothing ahead: every prompt fetched is one the game drew.
    for (const f of page.promptsFetched) assert.ok(drawn.has(f), `${f} fetched but never drawn`);
    page.fetchedByLastCheck = null;
  }
  await sleep(1500);
  // A hat earned in this game (the character had none, and the score reached the hat's) shows its
  // notice a moment after the end screen comes; its OK closes it.
  const clear = `chara${String(s.charactor).padStart(2, '0')}_clear`;
  const earned = hatsBefore[clear] !== 1 && s.score >= s.hatScore;
  console.log(`# a game ended with ${s.score} points${earned ? ', a hat earned' : ''}`);
  if (earned) await until('the hat notice', () => shown(page, 'award_hat_notice_mc'));
  await snap('end');
  if (earned) {
    await tapWhenShown(page, 'award_hat_notice_mc.award_notice_OK_btn');
    await until('the hat notice to close', async () => !(await shown(page, 'award_hat_notice_mc')));
  }
  return s;
}

// The right option of the question on screen, from the bank the game shows it from.
const bankLines = {};
async function rightAnswer(page, s) {
  if (!bankLines[s.category]) {
    const file = path.join(__dirname, '..', '..', 'content', `${s.category}.jsonl`);
    bankLines[s.category] = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.trim());
  }
  const answer = JSON.parse(bankLines[s.category][s.getQu]).answer;
  for (let n = 1; n <= 4; n++) if ((await element(page, `ans${n}_text`)).text === answer) return `ans${n}_btn`;
  throw new Error(`no option reads "${answer}"`);
}

/// Waits until every store save the page started has committed to IndexedDB.
async function saved(page) {
  await page.waitForFunction(() =>
    Module.picquizStore.saved + Module.picquizStore.failed === Module.picquizStore.saves, { timeout: 10000 });
  assert.equal(await page.evaluate(() => Module.picquizStore.failed), 0, 'no save failed');
}

async function closeAll() {
  if (browser) await browser.close();
  browser = null;
  await stopServer();
  fs.rmSync(profile, { recursive: true, force: true });
}

module.exports = {
  useSite, startServer, stopServer, url, serverLog, promptFile, tutorialWords, gameWords, launch, closeAll,
  browser: () => browser, PHONE_UA, PHONE_UA_DATA, phoneTab, tabOfItsOwn, open, state, element, waitFor, shown,
  ready, until, tap, tapWhenShown, screenshot, checkSpoken, playGame, rightAnswer, saved, sleep,
};
