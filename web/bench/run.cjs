// Browser figures of the web build, in headless chromium on this machine:
//  - time from navigation to the first drawn frame, the game's page against a bare SDL2 page built
//    the same way (web/bench/bare_sdl.cpp), loads interleaved, cache off, min / median / max;
//  - the game's own time per frame (update + draw) while a question's picture opens in its iris,
//    and the interval between frames then, p50 / p99 / max.
// usage: node web/bench/run.cjs [SITE_DIR] [BENCH_SITE_DIR] [LOADS]
'use strict';
const path = require('node:path');
const { spawn } = require('node:child_process');
const puppeteer = require(path.join(__dirname, '..', 'node_modules', 'puppeteer-core'));

const site = path.resolve(process.argv[2] || 'build-web/site');
const bare = path.resolve(process.argv[3] || 'build-web/bench-site');
const loads = Number(process.argv[4] || 7);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function serve(dir) {
  const p = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => p.stdout.once('data', (d) => resolve({ p, url: /(http\S+)/.exec(String(d))[1] })));
}
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { n: s.length, min: s[0], p50: at(0.5), p99: at(0.99), max: s[s.length - 1] };
};
const fmt = (x) => x.toFixed(1);

(async () => {
  const game = await serve(site);
  const floor = await serve(bare);
  const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--mute-audio',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  const firstFrame = async (url) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await page.goto(url);
    await page.waitForFunction(() => window.picquizBoot && window.picquizBoot.firstFrameMs, { timeout: 30000 });
    const ms = await page.evaluate(() => window.picquizBoot.firstFrameMs);
    return { page, ms };
  };
  const gameMs = [], bareMs = [];
  for (let i = 0; i < loads; i++) {
    for (const [url, out] of [[game.url, gameMs], [floor.url + 'bare.html', bareMs]]) {
      const { page, ms } = await firstFrame(url);
      out.push(ms);
      await page.close();
    }
  }
  const g = stats(gameMs), b = stats(bareMs);
  console.log(`navigation -> first frame (${loads} loads each, interleaved, cache off, 360x800 @2x):`);
  console.log(`  game page      min ${fmt(g.min)}  median ${fmt(g.p50)}  max ${fmt(g.max)} ms`);
  console.log(`  bare SDL2 page min ${fmt(b.min)}  median ${fmt(b.p50)}  max ${fmt(b.max)} ms   (game / bare: ${(g.p50 / b.p50).toFixed(2)}x)`);

  // A question's iris: the game's frames in the two seconds after the question screen appears.
  const { page } = await firstFrame(game.url);
  const state = async () => JSON.parse(await page.evaluate(() => Module.picquiz.query('state')));
  const cdp = await page.createCDPSession();
  const tap = async (name) => {
    const [x, y] = (await page.evaluate((n) => Module.picquiz.locate(n), name)).split(' ').map(Number);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await sleep(40);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  while ((await state()).screen !== 'start') await sleep(50);
  await tap('play_btn');
  while ((await state()).screen !== 'charactor') await sleep(50);
  await tap('chara01_btn');
  await sleep(300);
  await tap('nextPG_btn');
  while ((await state()).screen !== 'game') await sleep(10);
  const t0 = await page.evaluate(() => performance.now());
  await sleep(2300);
  const frames = (await page.evaluate(() => Module.picquiz.frames())).filter(([at]) => at >= t0 && at <= t0 + 2000);
  const own = stats(frames.map(([, ms]) => ms));
  const gaps = stats(frames.slice(1).map(([at], i) => at - frames[i][0]));
  console.log(`the iris reveal (2 s, ${own.n} frames):`);
  console.log(`  game's own update + draw  p50 ${fmt(own.p50)}  p99 ${fmt(own.p99)}  max ${fmt(own.max)} ms`);
  console.log(`  frame interval            p50 ${fmt(gaps.p50)}  p99 ${fmt(gaps.p99)}  max ${fmt(gaps.max)} ms`);
  await browser.close();
  game.p.kill();
  floor.p.kill();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
