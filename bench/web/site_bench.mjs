// The browser build's rows of `make bench`, in Debian's headless Chromium with a phone's
// screen (390x844 at pixel ratio 3), served by fernhollow-time --site, each beside the
// desktop build's figure measured in the same run, in a window of the same pixels
// (1170x2532) on the X display the script is given:
//   download      the site's files compressed (gzip -9) on a first visit; a later visit
//                 is served by the service worker (bytes fetched from the network)
//   first frame   page start (the program's start on the desktop) to the game's first
//                 drawn frame, fresh profile and sprite cache
//   frame time    the game's own work per frame during taps on the pot, median and p95:
//                 the time in the page's frame callback (Module.fhTurns), the desktop
//                 loop's turn (FERNHOLLOW_TURN_TIMES)
//   interval      animation-frame intervals during those taps (the display's rate)
//   at rest       frames drawn per second once the taps' animations are over (goal 0)
//   node bench/web/site_bench.mjs ORIGIN SITE_DIR [DESKTOP_GAME]
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');
const [origin, site, desktopGame] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fh-web-bench-'));
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN; };
const taps = 30;
// Every turn's time, and in brackets those that drew a picture.
const frameTimes = (all, drawn) =>
  `median ${quantile(all, 0.5).toFixed(1)} ms, p95 ${quantile(all, 0.95).toFixed(1)} ms ` +
  `(${all.length} turns; ${drawn.length} drew: ${quantile(drawn, 0.5).toFixed(1)} / ${quantile(drawn, 0.95).toFixed(1)} ms)`;
const web = {}, desktop = {};
const places = {};  // the targets' centres in the screen's pixels, as the page has them

async function measureWeb() {
  let compressed = 0;
  for (const f of fs.readdirSync(site)) compressed += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  web.download = `${(compressed / 1e6).toFixed(2)} MB compressed`;

  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: path.join(work, 'profile'),
    args: [...(asRoot ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    // Counts animation frames and those with a WebGL draw in them.
    await page.evaluateOnNewDocument(() => {
      window.fhFrames = { times: [], drawn: 0, drawing: false };
      const tick = (t) => { fhFrames.times.push(t); if (fhFrames.drawing) fhFrames.drawn++; fhFrames.drawing = false; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (...a) {
        const gl = get.apply(this, a);
        if (gl && gl.drawElements && !gl.fhCounted) {
          gl.fhCounted = true;
          for (const name of ['drawElements', 'drawArrays']) {
            const draw = gl[name].bind(gl);
            gl[name] = (...b) => { fhFrames.drawing = true; return draw(...b); };
          }
        }
        return gl;
      };
    });
    const probe = (l) => page.evaluate((x) => (window.Module && Module.calledRun && Module.fhProbe ? Module.fhProbe(x) : 'error'), l);
    const turns = () => page.evaluate(() => (window.Module && Module.fhTurns
      ? { ...Module.fhTurns, ms: [...Module.fhTurns.ms], drew: [...Module.fhTurns.drew] } : null));
    const centre = async (target) => {
      const [x, y, w, h] = (await probe('rect ' + target)).split(' ').map(Number);
      return { x: x + w / 2, y: y + h / 2 };
    };
    const until = async (what, check) => {
      for (let i = 0; i < 300; ++i) { if (await check()) return; await sleep(50); }
      throw new Error(what);
    };
    const tap = async (p, scale, hold = 60) => {
      await page.touchscreen.touchStart(p.x / scale, p.y / scale);
      await sleep(hold);
      await page.touchscreen.touchEnd();
      await sleep(80);
    };

    await page.goto(`${origin}/?lang=en`);
    await until('the page should draw its first frame', async () => ((await turns()) || {}).firstDrawn > 0);
    web.firstFrame = `${Math.round((await turns()).firstDrawn)} ms`;

    // The daily claim, so that the taps reach the pot.
    const scale = await page.evaluate(() => Module.canvas.width / Module.canvas.getBoundingClientRect().width);
    await until('the claim button', async () => (await probe('print active DailyRewardCtrl.RewardBtn')).endsWith('= 1'));
    await sleep(1500);
    await tap(await centre('DailyRewardCtrl.RewardBtn'), scale);
    await until('the reward panel', async () => (await probe('print active DailyRewardCtrl.RewardPanel')).endsWith('= 1'));
    await sleep(500);
    await tap(await centre('/Canvas/DailyRewardPanel/Card/OK'), scale);
    await until('the close button', async () => (await probe('print active DailyRewardCtrl.CloseBtn')).endsWith('= 1'));
    await sleep(500);
    places.close = await centre('DailyRewardCtrl.CloseBtn');
    await tap(places.close, scale);
    // At rest on the home screen, once the panel's animations are over (the taps
    // after switch the first day's guide and auto-grow on, which move for ever).
    await sleep(3000);
    const gl = await page.evaluate(() => fhFrames.drawn);
    const game = (await turns()).drawn;
    await sleep(5000);
    const glDrawn = (await page.evaluate(() => fhFrames.drawn)) - gl;
    const gameDrawn = (await turns()).drawn - game;
    web.rest = `${(glDrawn / 5).toFixed(1)} a second (${(gameDrawn / 5).toFixed(1)} by the game's count)`;
    places.pot = await centre('PlantsGrowCtrl.MainPot');

    const before = await turns();
    const fromFrame = await page.evaluate(() => fhFrames.times.length);
    for (let i = 0; i < taps; ++i) await tap(places.pot, scale);
    const after = await turns();
    const from = after.ms.length - Math.min(after.turns - before.turns, after.ms.length);
    const during = after.ms.slice(from);
    web.frameTime = frameTimes(during, during.filter((ms, i) => after.drew[from + i]));
    const times = await page.evaluate((n) => fhFrames.times.slice(n), fromFrame);
    const gaps = times.slice(1).map((t, i) => t - times[i]);
    web.interval = `median ${quantile(gaps, 0.5).toFixed(1)} ms, p95 ${quantile(gaps, 0.95).toFixed(1)} ms`;

    let fetched = 0;
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    const fromWorker = new Set();
    cdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) fromWorker.add(e.requestId); });
    cdp.on('Network.loadingFinished', (e) => { if (!fromWorker.has(e.requestId)) fetched += e.encodedDataLength; });
    await page.reload();
    await until('the reloaded page should draw', async () => ((await turns()) || {}).firstDrawn > 0);
    await sleep(500);
    web.later = `${fetched} bytes over the network, ${fromWorker.size} files from the service worker`;
  } finally {
    await browser.close();
  }
}

// The desktop game in a window of the page's pixels: its turns as it writes them
// (wall ms, turn ms, drew), taps by xdotool at the places the page had.
async function measureDesktop() {
  if (!desktopGame || !process.env.DISPLAY) return;
  const data = path.join(work, 'data');
  const claim = path.join(work, 'claim.txt');
  fs.writeFileSync(claim, 'wait 2.1\npress DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK\npress DailyRewardCtrl.CloseBtn\n');
  execFileSync(desktopGame, ['--headless', '--data-dir', data, '--seed', '1', '--script', claim], { stdio: 'ignore' });
  const log = path.join(work, 'turns.txt');
  const env = { ...process.env, SDL_AUDIODRIVER: 'dummy', FERNHOLLOW_CACHE_DIR: path.join(work, 'rasters'), FERNHOLLOW_TURN_TIMES: log };
  const started = Date.now();
  const game = spawn(desktopGame, ['--data-dir', data, '--seed', '1', '--size', '1170x2532'], { env, stdio: 'ignore' });
  const ended = new Promise((resolve) => game.on('exit', resolve));
  const lines = () => (fs.existsSync(log) ? fs.readFileSync(log, 'utf8') : '').split('\n').filter(Boolean)
    .map((l) => l.split(' ').map(Number)).map(([at, ms, drew]) => ({ at, ms, drew }));
  try {
    let first;
    for (let i = 0; i < 600 && !first; ++i) { first = lines().find((t) => t.drew); if (!first) await sleep(20); }
    if (!first) throw new Error('the desktop game drew no frame');
    desktop.firstFrame = `${Math.round(first.at - started)} ms`;
    const window = execFileSync('xdotool', ['search', '--sync', '--all', '--pid', String(game.pid), '--name', 'Fern Hollow'],
                                { encoding: 'utf8', timeout: 30000 }).split('\n')[0];
    const tap = (p) => execFileSync('xdotool', ['mousemove', '--window', window, String(Math.round(p.x)), String(Math.round(p.y)),
                                                'mousedown', '1', 'sleep', '0.06', 'mouseup', '1']);
    await sleep(Math.max(0, started + 4000 - Date.now()));
    tap(places.close);  // the daily panel opens at every start
    await sleep(3000);
    const rest = Date.now();
    await sleep(5000);
    desktop.rest = `${(lines().filter((t) => t.at >= rest && t.drew).length / 5).toFixed(1)} a second`;
    const from = Date.now();
    for (let i = 0; i < taps; ++i) { tap(places.pot); await sleep(80); }
    const to = Date.now();
    const during = lines().filter((t) => t.at >= from && t.at <= to);
    desktop.frameTime = frameTimes(during.map((t) => t.ms), during.filter((t) => t.drew).map((t) => t.ms));
  } finally {
    game.kill('SIGTERM');
    await ended;
  }
}

try {
  await measureWeb();
  try {
    await measureDesktop();
  } catch (e) {
    console.log(`desktop rows: ${e.message}`);
  }
  const rows = [
    ['download, first visit', web.download, '-'],
    ['download, later visit', web.later, '-'],
    ['first frame, fresh profile', web.firstFrame, desktop.firstFrame],
    ['frame time during taps', web.frameTime, desktop.frameTime],
    ['frame interval during taps', web.interval, '-'],
    ['frames drawn at rest (goal 0)', web.rest, desktop.rest],
  ];
  const width = Math.max(...rows.map((r) => String(r[1]).length));
  console.log(`${' '.repeat(34)}${'web, 390x844 at 3'.padEnd(width)}  desktop, 1170x2532`);
  for (const [name, w, d] of rows) console.log(`web ${name.padEnd(30)}${String(w).padEnd(width)}  ${d || 'not measured'}`);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
