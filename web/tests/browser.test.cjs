// The web game in Debian's chromium, headless, driven through puppeteer-core by touch as a phone
// would: first download, the canvas at the device's pixels, every character in the packed fonts,
// a whole game from splash to end at 360x800 and 412x915 with a screenshot of each screen, each
// question's spoken prompts fetched when it is drawn and heard by the mixer, the countdown paused
// while the page is hidden (emulated ARM phone), the back gesture, progress kept across reloads
// and a killed tab, play with the server gone (service worker), the device's reduced motion, and
// two tabs playing at once losing nothing of each other's progress.
//
// usage: node web/tests/browser.test.cjs SITE_DIR SCREENSHOT_DIR
'use strict';
const assert = require('node:assert/strict');
const { test, after } = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] || 'build-web/site');
const shots = path.resolve(process.argv[3] || 'build-web/browser-test');
const FIRST_DOWNLOAD_LIMIT = 2.5 * 1024 * 1024;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- The site's server, on a fixed port once chosen: the origin keeps the service worker and
// IndexedDB, and the offline test stops it and later starts it again.
let server = null;
let port = 0;
async function startServer() {
  server = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), site, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(text);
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
for (const line of fs.readFileSync(path.join(site, 'prompts', 'prompts.tsv'), 'utf8').split('\n')) {
  if (!line || line.startsWith('#')) continue;
  const [file, text] = line.split('\t');
  promptFile.set(text, file);
}
const tutorialWords = [...promptFile.keys()].slice(0, 2);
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
const listed = [...promptFile.keys()];
const gameWords = listed.slice(2, listed.indexOf(captionOfPicture.get(tavimo[0].pic)));
assert.ok(gameWords.length > 40 && gameWords.every((t) => !tutorialWords.includes(t)), 'the game\'s own words are listed');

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
async function phoneTab(w, h, { desktop = false, context = browser } = {}) {
  const page = await context.newPage();
  page.promptsFetched = [];
  page.on('request', (r) => {
    const p = new URL(r.url()).pathname;
    if (p.startsWith('/prompts/')) page.promptsFetched.push(p.slice(1));
  });
  page.on('pageerror', (e) => console.log(`# page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') console.log(`# console: ${m.text()}`); });
  if (!desktop) await page.setUserAgent(PHONE_UA, PHONE_UA_DATA);
  await page.setViewport({ width: w, height: h, deviceScaleFactor: desktop ? 1 : 2, isMobile: !desktop, hasTouch: !desktop });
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
/// drawn (each a file of the site's; no prompt of a bank's text the game has not drawn yet is ever
/// fetched), and once its options show the question reaches the mixer; on question 2 the reading
/// goes on to its end, the options said A to D after the caption and heard, each glowing while
/// it is said; on question 3 a tap on the second option's speaker says that option.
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
  const fetched = new Set(page.promptsFetched);
  for (const t of texts) assert.ok(fetched.has(promptFile.get(t)), `question ${q}: "${t}" fetched once drawn`);
  for (const f of fetched) assert.ok(drawn.has(f), `${f} fetched before its question was drawn`);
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


// --- The grown-ups' corner.
/// A number as the gate writes it ("forty-two"), in digits.
function numberOf(words) {
  const ones = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten', 'eleven', 'twelve',
    'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen', 'nineteen'];
  const tens = ['', '', 'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'];
  const [t, o] = words.split('-');
  if (ones.includes(t)) return ones.indexOf(t);
  return tens.indexOf(t) * 10 + (o ? ones.indexOf(o) : 0);
}
/// A finger held on an element for ms, as a grown-up holds the gate's button.
async function press(page, name, ms) {
  const at = await page.evaluate((n) => Module.picquiz.locate(n), name);
  assert.ok(at, `${name} is on the display`);
  const [x, y] = at.split(' ').map(Number);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  await sleep(ms);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
/// From the start screen, by touch: the menu's Grown-ups, the press held two seconds and the number
/// asked for, typed on the pad. Photographs the gate's two pages when given a folder.
async function passGate(page, dir) {
  await tapWhenShown(page, 'menu_btn');
  await tapWhenShown(page, 'menu_mc.menu_corner_btn');
  await until('the gate', () => shown(page, 'gate_mc.gate_hold_mc.gate_hold_btn'));
  if (dir) await screenshot(page, dir, 'gate');
  await press(page, 'gate_mc.gate_hold_mc.gate_hold_btn', 2300);
  await until('the number pad', () => shown(page, 'gate_mc.gate_pad_mc'));
  const task = (await element(page, 'gate_mc.gate_pad_mc.gate_task_text')).text;
  const n = numberOf(task.replace('Type the number ', ''));
  assert.ok(n > 10 && n < 100, `a two-digit number: ${task}`);
  for (const d of String(n)) await tapWhenShown(page, `gate_mc.gate_pad_mc.gate_key${d}_btn`);
  if (dir) await screenshot(page, dir, 'gate_pad');
  await tapWhenShown(page, 'gate_mc.gate_pad_mc.gate_keyok_btn');
  await until('the corner', () => shown(page, 'corner_mc.home_mc'));
}
/// On the progress page: its other two tabs photographed.
async function photographProgressTabs(page, dir) {
  await tapWhenShown(page, 'corner_mc.progress_mc.tabKinds_btn');
  await sleep(300);
  await screenshot(page, dir, 'corner_progress_kinds');
  await tapWhenShown(page, 'corner_mc.progress_mc.tabMissed_btn');
  await sleep(1500);  // the missed questions' pictures are fetched
  await screenshot(page, dir, 'corner_progress_missed');
}
/// A player's page asking a question: "no", the settings page photographed, the corner closed.
async function declineAndPhotographSettings(page, dir) {
  await until('the question', () => shown(page, 'corner_mc.confirm_mc'));
  await screenshot(page, dir, 'corner_confirm');
  await tapWhenShown(page, 'corner_mc.confirm_mc.no_btn');
  await tapWhenShown(page, 'corner_mc.corner_back_btn');
  await tapWhenShown(page, 'corner_mc.home_mc.settings_btn');
  await sleep(200);
  await screenshot(page, dir, 'corner_settings');
  await tapWhenShown(page, 'corner_mc.corner_close_btn');
  // The corner lies over the start screen: the screen was "start" all along.
  await until('the corner closed', async () => !(await shown(page, 'corner_mc')));
  await waitFor(page, 'the start screen', (x) => x.screen === 'start');
}
/// From the start screen with two players, the second not playing: the gate and every page of the
/// corner photographed, and back to the start screen with nothing changed.
async function photographCorner(page, dir) {
  await screenshot(page, dir, 'start_two_players');
  await passGate(page, dir);
  await sleep(300);
  await screenshot(page, dir, 'corner_home');
  await tapWhenShown(page, 'corner_mc.home_mc.player1_btn');
  await sleep(200);
  await screenshot(page, dir, 'corner_player');
  await tapWhenShown(page, 'corner_mc.player_mc.progress_btn');
  await until('the progress page', () => shown(page, 'corner_mc.progress_mc.days_mc'));
  await sleep(300);
  await screenshot(page, dir, 'corner_progress_days');
  await photographProgressTabs(page, dir);
  await tapWhenShown(page, 'corner_mc.corner_back_btn');
  await tapWhenShown(page, 'corner_mc.corner_back_btn');
  await tapWhenShown(page, 'corner_mc.home_mc.player2_btn');
  await tapWhenShown(page, 'corner_mc.player_mc.rename_btn');
  await until('the name keyboard', () => shown(page, 'corner_mc.edit_mc'));
  await sleep(200);
  await screenshot(page, dir, 'corner_edit');
  await tapWhenShown(page, 'corner_mc.corner_back_btn');
  await tapWhenShown(page, 'corner_mc.player_mc.remove_btn');
  await declineAndPhotographSettings(page, dir);
  assert.equal((await element(page, 'turn_mc.turn_name_text')).text, 'Player 1', 'the walk changed nobody\'s turn');
}
/// Waits until every folder's saves the page started have committed to IndexedDB.
async function allSaved(page) {
  await page.waitForFunction(() => { const c = Module.picquizStores.counts(); return c.saved + c.failed === c.saves; }, { timeout: 10000 });
  assert.equal(await page.evaluate(() => Module.picquizStores.counts().failed), 0, 'no save failed');
}
/// A CSV line's cells (quoted cells with doubled quotes).
function csvCells(line) {
  const out = [''];
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (quoted) {
      if (c === '"' && line[i + 1] === '"') { out[out.length - 1] += '"'; i++; } else if (c === '"') quoted = false;
      else out[out.length - 1] += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') out.push('');
    else out[out.length - 1] += c;
  }
  return out;
}

// Sizes of everything fetched until the first frame: bytes on the wire (gzip from the server, as
// web hosts send) and the files' own sizes.
async function firstDownload(page, address) {
  await page.cdp.send('Network.enable');
  await page.cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const requests = new Map();
  const done = [];
  page.cdp.on('Network.requestWillBeSent', (e) => requests.set(e.requestId, { url: e.request.url }));
  page.cdp.on('Network.responseReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.fromServiceWorker = e.response.fromServiceWorker;
  });
  page.cdp.on('Network.dataReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.raw = (r.raw || 0) + e.dataLength;
  });
  page.cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) done.push({ ...r, wire: e.encodedDataLength, at: Date.now() });
  });
  await open(page, address);
  const firstFrameAt = Date.now();
  await page.cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  await page.cdp.send('Network.disable');
  const before = done.filter((r) => r.at <= firstFrameAt);
  return {
    wire: before.reduce((n, r) => n + r.wire, 0),
    raw: before.reduce((n, r) => n + (r.raw || 0), 0),
    files: before.map((r) => new URL(r.url).pathname),
    firstFrameMs: await page.evaluate(() => window.picquizBoot.firstFrameMs),
  };
}

after(async () => {
  if (browser) await browser.close();
  await stopServer();
  fs.rmSync(profile, { recursive: true, force: true });
});

test('the web game on phones', { timeout: 15 * 60 * 1000 }, async (t) => {
  await startServer();
  await launch();
  const phone = await phoneTab(360, 800);
  let current = phone;

  await t.test('first download is light; the canvas fills the screen at the device pixels', async () => {
    const d = await firstDownload(phone, url());
    const mb = (n) => (n / 1024 / 1024).toFixed(2) + ' MB';
    console.log(`# first download: ${mb(d.wire)} gzipped (${mb(d.raw)} unpacked) in ${d.files.length} files, ` +
                `first frame ${d.firstFrameMs.toFixed(0)} ms after navigation: ${d.files.join(' ')}`);
    assert.ok(d.wire <= FIRST_DOWNLOAD_LIMIT, `first download ${d.wire} bytes over ${FIRST_DOWNLOAD_LIMIT}`);
    assert.ok(!d.files.some((f) => f.includes('/examBase/')), 'no picture before the splash');
    assert.ok(!d.files.some((f) => f.includes('/prompts/')), 'no spoken prompt before the splash');
    const size = await phone.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio };
    });
    assert.deepEqual([size.cw, size.ch], [size.vw, size.vh], 'canvas covers the viewport');
    assert.deepEqual([size.w, size.h], [size.vw * size.dpr, size.vh * size.dpr], 'canvas has the device pixels');
    assert.equal(await phone.evaluate(() => Module.picquiz.missingCharacters()), '', 'every character has a glyph');
    // No long-press menu, selection, zoom or scrolling reaches the browser.
    const page = await phone.evaluate(() => {
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      const c = document.getElementById('canvas');
      const style = getComputedStyle(c);
      return { menuKept: c.dispatchEvent(menu), touchAction: style.touchAction, select: style.userSelect,
               overflow: getComputedStyle(document.body).overflow, viewport: document.querySelector('meta[name=viewport]').content };
    });
    assert.equal(page.menuKept, false, 'the context menu is hidden');
    assert.equal(page.touchAction, 'none');
    assert.equal(page.select, 'none');
    assert.equal(page.overflow, 'hidden');
    assert.match(page.viewport, /user-scalable=no/);
  });

  await t.test('a whole game by touch at 360x800, every screen photographed', async () => {
    const s = await playGame(phone, path.join(shots, '360x800'), { voice: true });
    assert.equal(s.screen, 'end');
    assert.equal(s.audio.device, true, 'the page has a sound device');
    assert.ok(s.store.totalScore >= 0 && 'totalScore' in s.store);
    assert.equal(s.keepAwake, true, 'the phone keeps the screen awake once active');
    assert.equal(await phone.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state),
                 'running', 'sound plays once the player has touched the game');
    assert.ok(await phone.evaluate(() => Module.picquizWake && Module.picquizWake.requests > 0), 'a wake lock was asked for');
  });

  await t.test('on a phone the countdown stops while the page is hidden', async () => {
    await tapWhenShown(phone, 'restart_btn');
    await waitFor(phone, 'a question', (x) => x.screen === 'game' && x.q_timer.running);
    // The countdown is read on the page as it turns hidden and as it shows again, just after the
    // game has heard of each (its listener came first), before any frame can tick on.
    await phone.evaluate(() => {
      const seen = window.picquizSeen = [];
      document.addEventListener('visibilitychange', () => {
        seen.push({ visibility: document.visibilityState, state: JSON.parse(Module.picquiz.query('state')),
                    time: JSON.parse(Module.picquiz.query('element time_text')).text });
      });
    });
    const seen = () => phone.evaluate(() => window.picquizSeen);
    const { windowId } = await phone.cdp.send('Browser.getWindowForTarget');
    await phone.cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
    await phone.waitForFunction(() => window.picquizSeen.length === 1);
    const [hidden] = await seen();
    assert.equal(hidden.visibility, 'hidden');
    assert.equal(hidden.state.timePause, true);
    assert.equal(hidden.state.volume, 0);
    // Five seconds away: a countdown that ran on would have lost five.
    await sleep(5000);
    await phone.cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
    await phone.waitForFunction(() => window.picquizSeen.length === 2);
    const back = (await seen())[1];
    assert.equal(back.visibility, 'visible');
    assert.equal(back.state.timePause, false);
    assert.equal(back.state.volume, 1);
    assert.equal(back.time, hidden.time, `countdown ran while hidden: ${hidden.time} -> ${back.time}`);
    // And it counts on once back.
    await until('the countdown to count on', async () => Number((await element(phone, 'time_text')).text) < Number(back.time));
  });

  await t.test('the back gesture opens the dialog and keeps the page', async () => {
    const address = phone.url();
    // The page counts the backs it has handled, and arms itself again when the game kept one.
    const handled = async (n) => phone.evaluate((k) => Module.picquizBack.presses === k && Module.picquizBack.armed, n);
    const presses = await phone.evaluate(() => Module.picquizBack.presses);
    await phone.goBack({ waitUntil: 'domcontentloaded', timeout: 3000 }).catch(() => {});
    await until('the back to be handled', () => handled(presses + 1));
    assert.equal(phone.url(), address);
    await until('the return-to-start dialog', () => shown(phone, 'endHint_mc'));
    await phone.goBack({ timeout: 3000 }).catch(() => {});
    await until('the second back to be handled', () => handled(presses + 2));
    assert.equal(phone.url(), address, 'a second back stays on the game');
    assert.ok(await shown(phone, 'endHint_mc'));
  });

  await t.test('a reload keeps best, total, hats and the first-game mark', async () => {
    await saved(phone);
    const before = (await state(phone)).store;
    await open(phone);
    const after = await state(phone);
    assert.deepEqual(after.store, before);
    assert.ok(Object.keys(before).length > 0);
  });

  await t.test('a tab killed while saving leaves the store of one moment', async () => {
    // Play until a result screen writes, then kill the renderer at once, while the save may be
    // anywhere between starting and committing.
    let page = phone;
    await waitFor(page, 'the start screen', (x) => x.screen === 'start');
    await tapWhenShown(page, 'play_btn');
    await tapWhenShown(page, 'chara03_btn');
    await tapWhenShown(page, 'nextPG_btn');
    await waitFor(page, 'the question', (x) => x.screen === 'game');
    await saved(page);
    const before = (await state(page)).store;
    if (await shown(page, 'gameStep1_mc.OK_btn')) {
      await tapWhenShown(page, 'gameStep1_mc.OK_btn');
      await tapWhenShown(page, 'ans_btn');
    } else {
      await tapWhenShown(page, 'ans1_btn');
    }
    // The crash command gets no answer: the renderer is gone. Puppeteer's 'error' event says so.
    const crashed = new Promise((resolve) => page.once('error', resolve));
    page.cdp.send('Page.crash').catch(() => {});
    await Promise.race([crashed, sleep(5000)]);
    // A crashed tab is left for the browser to close: closing it waits on a renderer that is gone.
    page = current = await phoneTab(360, 800);
    await open(page);
    const after = (await state(page)).store;
    const files = await page.evaluate(() => FS.readdir('/store').filter((f) => f !== '.' && f !== '..'));
    assert.ok(files.includes('saveDava.sqlite') && files.includes('saveDava.sqlite.copy'), `the store file and its copy: ${files}`);
    assert.deepEqual(files.filter((f) => /damaged/.test(f)), [], 'the store and its copy opened whole (nothing set aside as damaged)');
    // Either nothing of the answer's writes, or all of them.
    console.log(`# killed while saving: the reload found the store ${JSON.stringify(after) === JSON.stringify(before) ? 'from before the answer' : 'with the answer'}`);
    if (JSON.stringify(after) !== JSON.stringify(before)) {
      assert.equal(after.played, 1);
      for (const k of Object.keys(before)) if (k !== 'highscore' && k !== 'highscoreCharactor') assert.equal(after[k], before[k]);
      assert.equal('highscore' in after, 'highscoreCharactor' in after);
    }
  });

  await t.test('with the server gone the installed game still plays', async () => {
    const page = current;
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active);
    }, { timeout: 20000 });
    // The played bank's pictures and prompts come down in the background after installation.
    const want = JSON.parse(fs.readFileSync(path.join(site, 'offline-media.json'))).length;
    await page.waitForFunction(async (n) => {
      for (const name of await caches.keys())
        if (name.startsWith('picquiz-media-') && (await (await caches.open(name)).keys()).length >= n) return true;
      return false;
    }, { timeout: 60000, polling: 500 }, want);
    await stopServer();
    await open(page);
    page.promptsFetched = [];
    const s = await playGame(page, null, { voice: true });
    assert.equal(s.screen, 'end');
    await startServer();
  });

  await t.test('the exit dialog\'s yes leaves for the bye page, progress saved', async () => {
    const page = current;
    const before = (await state(page)).store;
    await page.goto(url());
    await page.waitForFunction(() => window.picquizBoot && window.picquizBoot.firstFrameMs, { timeout: 30000 });
    await waitFor(page, 'the start screen', (x) => x.screen === 'start');
    // A touch on the empty band below the game first, as a child's finger would have made: the
    // page adds its history entry again with it, which the browser's back then keeps.
    const h = await page.evaluate(() => innerHeight);
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 20, y: h - 20 }] });
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await until('the touch to arm the back', () => page.evaluate(() => Module.picquizBack.armed && !Module.picquizBack.needsGesture));
    await page.goBack({ timeout: 3000 }).catch(() => {});
    await tapWhenShown(page, 'exit_mc.exit_yes_btn');
    const left = Date.now() + 10000;
    while (!/\/bye\.html$/.test(page.url())) {
      assert.ok(Date.now() < left, `still on ${page.url()}`);
      await sleep(100);
    }
    await page.waitForSelector('a.again');
    await screenshot(page, path.join(shots, '360x800'), 'bye');
    await page.goto(url());
    await page.waitForFunction(() => window.picquizBoot && window.picquizBoot.firstFrameMs, { timeout: 30000 });
    assert.deepEqual((await state(page)).store, before);
  });

  await t.test('a whole game by touch at 412x915', async () => {
    const big = await phoneTab(412, 915);
    await open(big);
    const s = await playGame(big, path.join(shots, '412x915'));
    assert.equal(s.screen, 'end');
    // Turned on its side: the canvas follows, at the device's pixels.
    await big.setViewport({ width: 915, height: 412, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await big.waitForFunction(() => canvas.width === innerWidth * devicePixelRatio && canvas.height === innerHeight * devicePixelRatio &&
                              canvas.clientWidth === innerWidth && canvas.clientHeight === innerHeight, { timeout: 20000 });
    await sleep(300);
    await screenshot(big, path.join(shots, '915x412'), 'end');
    // On its side the buttons are in the right-hand column, each a finger (48 CSS pixels) wide
    // and high, and a finger pressed where one is drawn presses it.
    for (const name of ['home_btn', 'restart_btn', 'menu_btn']) {
      const box = await big.evaluate((n) => Module.picquiz.bounds(n), name);
      assert.ok(box, `${name} is on the display`);
      const [x, , w, h] = box.split(' ').map(Number);
      assert.ok(w >= 48 && h >= 48, `${name} is ${w} x ${h} CSS pixels`);
      assert.ok(x > 915 / 3, `${name} is on the right (at ${x})`);
    }
    await tapWhenShown(big, 'home_btn');
    await until('the back-to-start dialog', () => shown(big, 'endHint_mc'));
    await tapWhenShown(big, 'endHint_mc.replay_no_btn');
    await until('the dialog to close', async () => !(await shown(big, 'endHint_mc')));
    assert.equal((await state(big)).screen, 'end');
    await big.close();
  });

  await t.test('a device that asks for less movement gets it until the player chooses', async () => {
    // A profile of its own: a fresh store, so nothing the player chose earlier speaks first.
    const context = await browser.createBrowserContext();
    const page = await phoneTab(360, 800, { context });
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    const motionSwitch = async () => {
      await waitFor(page, 'the start screen', (x) => x.screen === 'start');
      await tapWhenShown(page, 'menu_btn');
      // Open once its switch takes a finger (the Off button lies over the On one while shown).
      await until('the menu to open', async () => (await ready(page, 'menu_mc.menu_motion_On_btn')) ||
                                                  (await ready(page, 'menu_mc.menu_motion_Off_btn')));
      assert.ok(await shown(page, 'menu_mc.menu_motion_On_btn'), 'the menu is open');
      return (await shown(page, 'menu_mc.menu_motion_Off_btn')) ? 'still' : 'moving';
    };
    await open(page);
    assert.equal(await motionSwitch(), 'still', 'the device\'s wish is the default');
    assert.ok(!('reducedMotion' in (await state(page)).store), 'the default is not stored');
    // The player turns movement back on: that holds across a reload, whatever the device asks.
    await tapWhenShown(page, 'menu_mc.menu_motion_Off_btn');
    await waitFor(page, 'the switch to be stored', (x) => 'reducedMotion' in x.store);
    assert.equal((await state(page)).store.reducedMotion, 0);
    await saved(page);
    await open(page);
    assert.equal(await motionSwitch(), 'moving', 'the stored switch wins');
    await context.close();
  });

  await t.test('a grown-up adds a player, switches players by touch and downloads the answers', async () => {
    // A profile of its own: its own store, so that the players and games here are the only ones.
    const context = await browser.createBrowserContext();
    const page = await phoneTab(360, 800, { context });
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'picquiz-downloads-'));
    await page.cdp.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const dir = path.join(shots, '360x800');
    await open(page);
    const game = await playGame(page, null, { character: 3 });
    const firstStore = game.store;
    await tapWhenShown(page, 'home_btn');
    await tapWhenShown(page, 'endHint_mc.replay_yes_btn');
    await waitFor(page, 'the start screen', (x) => x.screen === 'start');
    assert.equal(await shown(page, 'turn_mc'), false, 'one player: no note of whose turn it is');
    await passGate(page, dir);
    await sleep(300);
    await screenshot(page, dir, 'corner_home');
    // Player 1's answers, downloaded.
    await tapWhenShown(page, 'corner_mc.home_mc.player1_btn');
    await tapWhenShown(page, 'corner_mc.player_mc.export_btn');
    const file = await until('the download', () => {
      const done = fs.readdirSync(downloads).filter((f) => f.endsWith('.csv'));
      return done.length ? path.join(downloads, done[0]) : null;
    });
    assert.match(path.basename(file), /^picquiz-answers-1-\d{4}-\d{2}-\d{2}-\d{4}\.csv$/);
    assert.match((await element(page, 'corner_mc.player_mc.status_text')).text, /^The answers are in your downloads, as picquiz-answers-1-/);
    await screenshot(page, dir, 'corner_player');
    const lines = fs.readFileSync(file, 'utf8').split('\r\n').filter((l) => l);
    assert.equal(lines[0], 'player,time,game,bank,record,kind,picture,chosen,right_answer,correct,seconds_left,points');
    assert.equal(lines.length, 11, 'one line per answer of the game');
    const rows = lines.slice(1).map(csvCells);
    assert.deepEqual(rows.map((r) => Number(r[4])).sort((a, b) => a - b), [...game.selectedQu].sort((a, b) => a - b),
                     'the records answered');
    assert.deepEqual(rows.map((r) => Number(r[11])), game.addScoreList, 'the points of each answer');
    assert.equal(rows.reduce((sum, r) => sum + Number(r[11]), 0), game.score);
    // Progress, at a glance.
    await tapWhenShown(page, 'corner_mc.player_mc.progress_btn');
    await until('the progress page', () => shown(page, 'corner_mc.progress_mc.days_mc'));
    assert.match((await element(page, 'corner_mc.progress_mc.days_mc.summary_text')).text, /^1 game, /);
    assert.ok(await shown(page, 'corner_mc.progress_mc.days_mc.points30_mc'), 'today has its bar');
    await sleep(300);
    await screenshot(page, dir, 'corner_progress_days');
    // Turned on its side: the page is drawn in the design's area, as every screen is.
    await page.setViewport({ width: 800, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => canvas.width === innerWidth * devicePixelRatio, { timeout: 20000 });
    await sleep(500);
    await screenshot(page, path.join(shots, '800x360'), 'corner_progress_days');
    await page.setViewport({ width: 360, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => canvas.width === innerWidth * devicePixelRatio, { timeout: 20000 });
    await sleep(300);
    await photographProgressTabs(page, dir);
    await tapWhenShown(page, 'corner_mc.corner_back_btn');
    await tapWhenShown(page, 'corner_mc.corner_back_btn');
    // A new player, typed on the corner's keyboard, plays next.
    await tapWhenShown(page, 'corner_mc.home_mc.add_btn');
    for (const k of 'ANN') await tapWhenShown(page, `corner_mc.edit_mc.key${k}_btn`);
    await tapWhenShown(page, 'corner_mc.edit_mc.friend4_btn');
    await sleep(200);
    await screenshot(page, dir, 'corner_edit');
    await tapWhenShown(page, 'corner_mc.edit_mc.done_btn');
    await until('her page', async () => (await element(page, 'corner_mc.player_mc.name_text')).text === 'Ann');
    await tapWhenShown(page, 'corner_mc.player_mc.playAs_btn');
    await tapWhenShown(page, 'corner_mc.player_mc.reset_btn');
    await declineAndPhotographSettings(page, dir);
    await until('whose turn it is', () => shown(page, 'turn_mc'));
    assert.equal((await element(page, 'turn_mc.turn_name_text')).text, 'Ann');
    assert.deepEqual((await state(page)).store, {}, 'Ann has her own store, still empty');
    await sleep(300);
    await screenshot(page, dir, 'start_two_players');
    // The players and who plays outlive a reload: they are kept with the store.
    await allSaved(page);
    await open(page);
    await waitFor(page, 'the start screen', (x) => x.screen === 'start');
    await until('whose turn it is', () => shown(page, 'turn_mc'));
    assert.equal((await element(page, 'turn_mc.turn_name_text')).text, 'Ann');
    // Back to the first player, by touch: their own store again.
    await passGate(page, null);
    await tapWhenShown(page, 'corner_mc.home_mc.player1_btn');
    await tapWhenShown(page, 'corner_mc.player_mc.playAs_btn');
    await tapWhenShown(page, 'corner_mc.corner_close_btn');
    await until('whose turn it is', async () => (await element(page, 'turn_mc.turn_name_text')).text === 'Player 1');
    assert.deepEqual((await state(page)).store, firstStore);
    await allSaved(page);
    // Beside each folder the page may keep the last record it held whole (<folder>.kept).
    const folders = await page.evaluate(() => FS.readdir('/store/players').filter((f) => f !== '.' && f !== '..' && !f.endsWith('.kept')));
    assert.equal(folders.length, 1, 'Ann\'s folder beside the data folder\'s store');
    // Every page of the corner at the larger phone's size, upright and turned.
    for (const [width, height] of [[412, 915], [915, 412]]) {
      await page.setViewport({ width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await page.waitForFunction(() => canvas.width === innerWidth * devicePixelRatio, { timeout: 20000 });
      await sleep(500);
      await photographCorner(page, path.join(shots, `${width}x${height}`));
    }
    await context.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  });

  await t.test('a touch-first phone whose browser does not say its processor plays as an ARM phone', async () => {
    const page = await browser.newPage();
    await page.setUserAgent('Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1');
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'userAgentData', { get: () => undefined });
    });
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await open(page);
    const s = await waitFor(page, 'the start screen', (x) => x.screen === 'start');
    assert.equal(s.keepAwake, true, 'the phone hooks are on');
    await page.close();
  });

  await t.test('two tabs playing at once lose nothing', async () => {
    // Each tab has the store folder in its memory. Tab a finishes a game of right answers (its
    // best and a hat) while tab b, loaded before and deaf to a's news, plays on with every other
    // answer at least right (its best beats the one it loaded with); b's last answer waits for
    // a's saves. Neither tab's game may be lost, and no shown value may go backwards.
    const started = Date.now();
    await current.close();
    const a = await tabOfItsOwn(360, 800);
    const b = await tabOfItsOwn(360, 800, { deaf: true });
    await Promise.all([open(a), open(b)]);
    await Promise.all([waitFor(a, 'the start screen', (x) => x.screen === 'start'), waitFor(b, 'the start screen', (x) => x.screen === 'start')]);
    const before = (await state(a)).store;
    assert.deepEqual((await state(b)).store, before);
    const hat = (c) => `chara0${c}_clear`;
    const aCharacter = [1, 2, 3, 4].find((c) => before[hat(c)] !== 1) || 4;
    const bCharacter = aCharacter === 1 ? 2 : 1;
    const views = new Map([[a, before], [b, before]]);
    const noneBack = async (page, when) => {
      const now = (await state(page)).store;
      for (const [k, v] of Object.entries(views.get(page))) {
        if (k !== 'highscoreCharactor') assert.ok(now[k] >= v, `${k} went back from ${v} to ${now[k]} ${when}`);
      }
      views.set(page, now);
    };
    let aSaved = null;
    const aDone = new Promise((resolve) => { aSaved = resolve; });
    const [ga, gb] = await Promise.all([
      playGame(a, null, { character: aCharacter, answer: (q, s) => rightAnswer(a, s),
                          afterAnswer: (q) => noneBack(a, `in tab a after answer ${q}`) })
        .then(async (s) => { await saved(a); aSaved(); return s; }),
      waitFor(a, 'tab a at its third question', (x) => x.screen === 'game' && x.questionNo >= 3)
        .then(() => playGame(b, null, { character: bCharacter, answer: (q, s) => (q % 2 ? rightAnswer(b, s) : `ans${((q - 1) % 4) + 1}_btn`),
                                        afterAnswer: (q) => noneBack(b, `in tab b after answer ${q}`),
                                        beforeLast: () => aDone })),
    ]);
    await saved(b);
    assert.ok(ga.score >= 1200, `tab a's game of right answers scored ${ga.score}`);
    const expected = { ...before, played: 1, totalScore: (before.totalScore || 0) + ga.score + gb.score };
    expected[hat(aCharacter)] = 1;
    if (gb.score >= 1200) expected[hat(bCharacter)] = 1;
    const best = Math.max(before.highscore || 0, ga.score, gb.score);
    expected.highscore = best;
    expected.highscoreCharactor = best === (before.highscore || 0) ? before.highscoreCharactor : best === ga.score ? aCharacter : bCharacter;
    console.log(`# two tabs: a's game ${ga.score}, b's ${gb.score}; total ${before.totalScore} -> ${expected.totalScore}; ` +
                `b brought in ${await b.evaluate(() => Module.picquizStore.broughtIn)} records at its saves`);
    await noneBack(b, 'after both games');
    assert.deepEqual((await state(b)).store, expected, 'b\'s last save brought a\'s game in');
    // a heard of b's save: its next opening shows both games, before a saves anything.
    await a.waitForFunction((n) => Module.picquizStore.broughtIn > 0 && JSON.parse(Module.picquiz.query('state')).store.totalScore === n,
                            { timeout: 20000 }, expected.totalScore);
    await noneBack(a, 'after both games');
    assert.deepEqual((await state(a)).store, expected);
    for (const page of [a, b]) {
      await open(page);
      assert.deepEqual((await state(page)).store, expected, 'a reload finds both games');
      const files = await page.evaluate(() => FS.readdir('/store').filter((f) => f !== '.' && f !== '..'));
      assert.ok(files.includes('saveDava.sqlite') && files.includes('saveDava.sqlite.copy'), `the store file and its copy: ${files}`);
      assert.deepEqual(files.filter((f) => /damaged/.test(f)), [], 'nothing set aside as damaged');
    }
    await Promise.all([a.close(), b.close()]);
    console.log(`# two tabs: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  });

  await t.test('on a desktop browser the phone hooks stay off', async () => {
    const desk = await phoneTab(1024, 768, { desktop: true });
    await open(desk);
    await waitFor(desk, 'the start screen', (x) => x.screen === 'start');
    const { windowId } = await desk.cdp.send('Browser.getWindowForTarget');
    await desk.cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
    await desk.waitForFunction(() => document.visibilityState === 'hidden');
    const s = await state(desk);
    assert.equal(s.timePause, false);
    assert.equal(s.keepAwake, false);
    await desk.cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
    await desk.close();
  });
});
