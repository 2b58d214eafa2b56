// The web game in Debian's chromium, headless, driven through puppeteer-core by touch as a phone
// would: the canvas at the device's pixels, every character in the packed fonts,
// a whole game from splash to end at 360x800 and 412x915 with a screenshot of each screen, each
// question's spoken prompts fetched when it is drawn and heard by the mixer, the countdown paused
// while the page is hidden (emulated ARM phone), the back gesture, progress kept across reloads
// and a killed tab, play with the server gone (service worker), the device's reduced motion, and
// two tabs playing at once losing nothing of each other's progress.
//
// A first visit's downloads and fetches are web/tests/first-visit.test.cjs's; the page's speed is
// web/bench/phone.cjs's.
//
// usage: node web/tests/browser.test.cjs SITE_DIR SCREENSHOT_DIR
'use strict';
const assert = require('node:assert/strict');
const { test, after } = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const pages = require('./phone-pages.cjs');
const {
  startServer, stopServer, url, launch, phoneTab, tabOfItsOwn, open, state, element, waitFor, shown, ready, until,
  tapWhenShown, screenshot, playGame, rightAnswer, saved, sleep,
} = pages;

const site = path.resolve(process.argv[2] || 'build-web/site');
const shots = path.resolve(process.argv[3] || 'build-web/browser-test');
pages.useSite(site);

after(() => pages.closeAll());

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

test('the web game on phones', { timeout: 15 * 60 * 1000 }, async (t) => {
  await startServer();
  await launch();
  const phone = await phoneTab(360, 800);
  let current = phone;

  await t.test('the canvas fills the screen at the device pixels', async () => {
    await open(phone);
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
    const want = JSON.parse(fs.readFileSync(path.join(site, 'offline-media.json'))).files;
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

  await t.test('offline with the pictures not kept: the picture-missing sign, and the caption still spoken', async () => {
    // As offline before the background download had finished: the prompts are kept, no picture is.
    const page = current;
    const dropped = await page.evaluate(async () => {
      let n = 0;
      for (const name of await caches.keys()) {
        if (!name.startsWith('picquiz-media-')) continue;
        const cache = await caches.open(name);
        for (const r of await cache.keys()) if (/\.jpg$/.test(new URL(r.url).pathname) && await cache.delete(r)) n++;
      }
      return n;
    });
    assert.ok(dropped > 0, 'pictures were kept to drop');
    await stopServer();
    try {
      await open(page);
      await waitFor(page, 'the start screen', (x) => x.screen === 'start');
      await tapWhenShown(page, 'play_btn');
      await tapWhenShown(page, 'chara01_btn');
      const before = await state(page);
      await tapWhenShown(page, 'nextPG_btn');
      const q = await waitFor(page, 'a question', (x) => x.screen === 'game' && x.questionNo === 1);
      const log = async () => page.evaluate(() => Module.picquizMedia.events);
      // The sign takes the picture's place (its iris opens on it), and the caption is spoken.
      await until('the sign on the display', async () =>
        (await log()).some((e) => e.what === 'picture-missing') && (await log()).some((e) => e.what === 'shown' && e.number === 1));
      const said = await waitFor(page, 'the caption spoken', (x) => x.audio.prompts > before.audio.prompts);
      assert.ok(said.audio.lastPrompt.length > 0);
      assert.equal(q.questionNo, 1);
      await sleep(2300);
      await screenshot(page, path.join(shots, '360x800'), 'picture-missing');
    } finally {
      await startServer();
    }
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
    const context = await pages.browser().createBrowserContext();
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
    const context = await pages.browser().createBrowserContext();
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
    const page = await pages.browser().newPage();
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
