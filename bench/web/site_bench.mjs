// The browser build's rows of `make bench`, in Debian's headless Chromium with a phone's
// screen (390x844 at pixel ratio 3), served by fernhollow-time --site:
//   download      the site's files compressed (gzip -9) on a first visit; a later visit
//                 is served by the service worker (bytes fetched from the network)
//   first frame   page start to the game's first frame, fresh profile
//   frames        animation-frame intervals during taps (median, p95), and frames the
//                 page drew (WebGL draw calls in an animation frame) per second at rest
//   node bench/web/site_bench.mjs ORIGIN SITE_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');
const [origin, site] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fh-web-bench-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
  args: [...(asRoot ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };
try {
  let compressed = 0;
  for (const f of fs.readdirSync(site)) compressed += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  console.log(`web download, first visit      ${(compressed / 1e6).toFixed(2)} MB compressed`);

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
  const started = Date.now();
  await page.goto(`${origin}/?lang=en`);
  const probe = (l) => page.evaluate((x) => (window.Module && Module.calledRun && Module.fhProbe ? Module.fhProbe(x) : 'error'), l);
  while ((await probe('rect PlantsGrowCtrl.MainPot')).startsWith('error')) await sleep(20);
  console.log(`web first frame, fresh profile ${Date.now() - started} ms`);

  await sleep(4000);
  const scale = await page.evaluate(() => Module.canvas.width / Module.canvas.getBoundingClientRect().width);
  const [x, y, w, h] = (await probe('rect PlantsGrowCtrl.MainPot')).split(' ').map(Number);
  const from = await page.evaluate(() => fhFrames.times.length);
  for (let i = 0; i < 30; ++i) {
    await page.touchscreen.touchStart((x + w / 2) / scale, (y + h / 2) / scale);
    await sleep(60);
    await page.touchscreen.touchEnd();
    await sleep(80);
  }
  const times = await page.evaluate((n) => fhFrames.times.slice(n), from);
  const gaps = times.slice(1).map((t, i) => t - times[i]);
  console.log(`web frame interval, taps       median ${quantile(gaps, 0.5).toFixed(1)} ms, p95 ${quantile(gaps, 0.95).toFixed(1)} ms`);

  await sleep(3000);  // the taps' animations end
  const before = await page.evaluate(() => fhFrames.drawn);
  await sleep(5000);
  const drawn = (await page.evaluate(() => fhFrames.drawn)) - before;
  console.log(`web frames drawn at rest       ${(drawn / 5).toFixed(1)} a second (goal 0)`);

  let fetched = 0;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const fromWorker = new Set();
  cdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) fromWorker.add(e.requestId); });
  cdp.on('Network.loadingFinished', (e) => { if (!fromWorker.has(e.requestId)) fetched += e.encodedDataLength; });
  await page.reload();
  while ((await probe('rect PlantsGrowCtrl.MainPot')).startsWith('error')) await sleep(20);
  await sleep(500);
  console.log(`web download, later visit      ${fetched} bytes over the network, ${fromWorker.size} files from the service worker`);
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
