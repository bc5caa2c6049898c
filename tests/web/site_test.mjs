// The browser build played in Debian's headless Chromium with a phone's screen and
// touch (390x844 at pixel ratio 3), as a player would: the first screen in both
// languages, the daily claim through `fernhollow-time --site`, twenty taps that grow the
// plant, a drag and a pinch in the garden, the book opened and closed by taps with the
// screens held against the desktop build's, a reload, a Chromium killed after a chosen
// set's write-back finished, a second tab, an offline reload. The page answers what a
// scenario script's print would (Module.fhProbe), so the checks read the game itself.
//
//   node site_test.mjs --origin http://127.0.0.1:PORT --site DIR --build DIR --work DIR [--filter WORD]
// (--build: the desktop build, whose fernhollow and fh_screen_compare the screen check uses)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { atRest, compareShots, desktopShots, watchDrawing } from './screens.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const origin = args.origin;
const work = args.work;
const chromium = process.env.FH_CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const secondCopy = {
  en: 'The game is already open on this saved game. Close the other window first.',
  ko: '같은 저장 데이터로 게임이 이미 열려 있어요. 먼저 다른 창을 닫아 주세요.',
};
const figures = {};

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

async function launch(profile) {
  // Chromium's sandbox cannot start as root; elsewhere it stays on.
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: [...(asRoot ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
           '--no-first-run', '--no-default-browser-check'],
  });
}

function profileDir(name) {
  const dir = path.join(work, 'profile-' + name);
  fs.rmSync(dir, { recursive: true, force: true });
  return dir;
}

async function probe(page, line) {
  return page.evaluate((l) => (window.Module && Module.calledRun && Module.fhProbe ? Module.fhProbe(l) : 'error not started'), line);
}

async function until(what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last === true) return;
    await sleep(100);
  }
  throw new Error(`${what}: still ${JSON.stringify(last)} after ${seconds} s`);
}

async function expectProbe(page, line, want, seconds = 20) {
  await until(`${line} should be ${JSON.stringify(want)}`, async () => {
    const got = await probe(page, line);
    return got === want ? true : got;
  }, seconds);
}

// Opens the game; resolves once its window plays (its first frame is up).
async function openGame(browser, lang, page) {
  page = page || (await browser.newPage());
  await page.setViewport(phone);
  page.fhErrors = [];
  page.on('pageerror', (e) => page.fhErrors.push(e.message));
  const started = Date.now();
  await page.goto(`${origin}/?lang=${lang}`);
  await until('the game should start', async () => {
    const r = await probe(page, 'rect PlantsGrowCtrl.MainPot');
    return r.startsWith('error') ? r : true;
  }, 60);
  figures.firstFrameMs = figures.firstFrameMs || Date.now() - started;
  return page;
}

// The centre of a target in CSS pixels of the page.
async function centreOf(page, target) {
  const rect = await probe(page, 'rect ' + target);
  if (rect.startsWith('error')) throw new Error(rect);
  const [x, y, w, h, active] = rect.split(' ').map(Number);
  if (!active) throw new Error(`${target} is not active`);
  const scale = await page.evaluate(() => Module.canvas.width / Module.canvas.getBoundingClientRect().width);
  return { x: (x + w / 2) / scale, y: (y + h / 2) / scale };
}

// A finger's tap: down for a few animation frames, as a person's lasts, then up.
async function tap(page, target) {
  const c = await centreOf(page, target);
  await page.touchscreen.touchStart(c.x, c.y);
  await sleep(60);
  await page.touchscreen.touchEnd();
  await sleep(80);
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
  await sleep(40);
}

async function storeSettled(page) {
  await until('every committed set should be written back', async () => {
    const s = await page.evaluate(() => ({ ...Module.fhStore }));
    return s.mounted && !s.running && s.saved >= s.committed && s.committed > 0 ? true : s;
  });
}

async function claimDaily(page) {
  await expectProbe(page, 'print active /Canvas/DailyPanel', 'active /Canvas/DailyPanel = 1');
  await expectProbe(page, 'print active DailyRewardCtrl.RewardBtn', 'active DailyRewardCtrl.RewardBtn = 1');
  await sleep(1200);  // the loading panel over it goes
  await tap(page, 'DailyRewardCtrl.RewardBtn');
  await expectProbe(page, 'print active DailyRewardCtrl.RewardPanel', 'active DailyRewardCtrl.RewardPanel = 1');
  await tap(page, '/Canvas/DailyRewardPanel/Card/OK');
  await expectProbe(page, 'print pref DiaCount_Fernhollow', 'pref DiaCount_Fernhollow = 8');
  await expectProbe(page, 'print active DailyRewardCtrl.CloseBtn', 'active DailyRewardCtrl.CloseBtn = 1');
  await tap(page, 'DailyRewardCtrl.CloseBtn');
  await expectProbe(page, 'print active /Canvas/DailyPanel', 'active /Canvas/DailyPanel = 0');
}

async function numberPref(page, key) {
  const m = new RegExp(`^pref ${key} = (-?[0-9.]+)$`).exec(await probe(page, 'print pref ' + key));
  return m ? Number(m[1]) : NaN;
}

async function tapPot(page, times) {
  for (let i = 0; i < times; ++i) await tap(page, 'PlantsGrowCtrl.MainPot');
}

const tests = {
  // The first visit downloads at most 3.5 MB: each file of the site, compressed.
  async 'the first visit downloads at most 3.5 MB'() {
    let total = 0;
    for (const name of fs.readdirSync(args.site)) {
      total += zlib.gzipSync(fs.readFileSync(path.join(args.site, name)), { level: 9 }).length;
    }
    figures.downloadBytes = total;
    if (total > 3.5e6) throw new Error(`the site is ${total} bytes compressed`);
  },

  // The first screen fills the phone's screen at its pixels, in the language asked.
  async 'first screen in Korean and English'() {
    for (const lang of ['ko', 'en']) {
      const browser = await launch(profileDir('first-' + lang));
      try {
        const page = await openGame(browser, lang);
        const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
        if (size[0] !== 1170 || size[1] !== 2532) throw new Error(`the canvas is ${size}, not 1170x2532`);
        await expectProbe(page, 'print active DailyRewardCtrl.RewardBtn', 'active DailyRewardCtrl.RewardBtn = 1');
        const get = await probe(page, 'print text DailyRewardCtrl.RewardBtn');
        const korean = /[\uac00-\ud7a3]/.test(get);
        if ((lang === 'ko') !== korean) throw new Error(`the ${lang} claim button reads ${get}`);
        await page.screenshot({ path: path.join(work, `first-screen-${lang}.png`) });
        if (page.fhErrors.length) throw new Error('page errors: ' + page.fhErrors.join('; '));
      } finally {
        await browser.close();
      }
    }
  },

  // The daily claim asks the time of the server that serves the page, then twenty taps
  // grow the plant; a reload keeps both.
  async 'daily claim, twenty taps, reload'() {
    const browser = await launch(profileDir('play'));
    try {
      const page = await browser.newPage();
      await page.setViewport(phone);
      page.fhErrors = [];
      page.on('pageerror', (e) => page.fhErrors.push(e.message));
      const said = [];
      page.on('console', (m) => said.push(m.text()));
      // Read with no gesture of a user: puppeteer's own evaluate counts as one, which
      // would let the page's sound start before any touch.
      const cdp = await page.createCDPSession();
      const quietly = async (expression) => (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
      const soundState = () => quietly("window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
      await page.goto(`${origin}/?lang=en`);
      // Before any touch the browser holds the page's sound back: the game's sound
      // device is open all the same, waiting, and the first touch starts it.
      await until('the sound device should open', async () => ((await soundState()) !== 'none' ? true : 'none'), 60);
      await sleep(500);
      const held = await soundState();
      if (held !== 'suspended') throw new Error(`before any touch the sound is ${held}`);
      const failed = said.filter((line) => line.startsWith('audio:'));
      if (failed.length || page.fhErrors.length) throw new Error('the sound failed: ' + [...failed, ...page.fhErrors].join('; '));
      await quietly(`(() => {
        const context = Module.SDL2.audioContext;
        window.fhSound = { touches: 0, runningAfter: 0 };
        window.addEventListener('touchstart', () => fhSound.touches++, true);
        context.addEventListener('statechange', () => {
          if (context.state === 'running' && !fhSound.runningAfter) fhSound.runningAfter = fhSound.touches;
        });
      })()`);
      await claimDaily(page);
      const sound = await soundState();
      if (sound !== 'running') throw new Error(`after the first touches the sound is ${sound}`);
      const startedBy = await page.evaluate(() => fhSound.runningAfter);
      if (startedBy !== 1) throw new Error(`the sound started after touch ${startedBy}, not the first`);
      // A page cannot leave: the back key offers no exit panel whose yes would do nothing.
      await page.keyboard.press('Escape');
      await sleep(300);
      await expectProbe(page, 'print active GM.ExitPanel', 'active GM.ExitPanel = 0', 1);
      await sleep(1700);
      await tapPot(page, 20);
      // Twenty taps of a plant of fifty: at least 40 % (its own growth may add more).
      await until('the plant should grow by the taps', async () => {
        const shown = await probe(page, 'print text PlantsGrowSlider.sliderText');
        const m = /"([0-9.]+)%"$/.exec(shown);
        return m && Number(m[1]) >= 40 ? true : shown;
      });
      await page.screenshot({ path: path.join(work, 'twenty-taps.png') });
      // The game stores its growth now and then, not at every tap.
      await storeSettled(page);
      const grown = await numberPref(page, 'GrowCurrent_Fernhollow');
      if (!(grown > 0)) throw new Error(`the stored growth is ${grown}`);
      await page.reload();
      await openGame(browser, 'en', page);
      const kept = await numberPref(page, 'GrowCurrent_Fernhollow');
      if (!(kept >= grown)) throw new Error(`the reload kept a growth of ${kept}, before it ${grown}`);
      await expectProbe(page, 'print pref DiaCount_Fernhollow', 'pref DiaCount_Fernhollow = 8');
      await expectProbe(page, 'print active DailyRewardCtrl.RewardBtn', 'active DailyRewardCtrl.RewardBtn = 0');
    } finally {
      await browser.close();
    }
  },

  // One finger pans the garden and two pinch it; each release is saved.
  async 'garden drag and pinch'() {
    const browser = await launch(profileDir('garden'));
    try {
      const page = await openGame(browser, 'ko');
      await claimDaily(page);
      await tap(page, '/Canvas/BottomBar/Tab1');
      await sleep(1000);
      const cdp = await page.createCDPSession();
      await touch(cdp, 'touchStart', [{ x: 195, y: 480 }]);
      for (let x = 180; x >= 60; x -= 20) await touch(cdp, 'touchMove', [{ x, y: 480 }]);
      await touch(cdp, 'touchEnd', []);
      await until('the drag should move the camera', async () => {
        const x = await probe(page, 'print pref ZoomValue_XFernhollow');
        return x.startsWith('pref ZoomValue_XFernhollow = ') && !x.endsWith('(missing)') && !x.endsWith('= 110') ? true : x;
      });
      await touch(cdp, 'touchStart', [{ x: 195, y: 420 }, { x: 195, y: 460 }]);
      for (let d = 60; d <= 200; d += 20) await touch(cdp, 'touchMove', [{ x: 195, y: 440 - d }, { x: 195, y: 440 + d }]);
      await touch(cdp, 'touchEnd', []);
      await until('the pinch should zoom in', async () => {
        const z = await probe(page, 'print pref ZoomValue_Fernhollow');
        const m = /= ([0-9.]+)$/.exec(z);
        return m && Number(m[1]) < 10 ? true : z;
      });
    } finally {
      await browser.close();
    }
  },

  // The page shows what the desktop build shows at the same size after the same inputs
  // on a fresh store: the home screen after the daily claim, the book opened by a tap,
  // and home again once a tap closed it. Each shot matches the desktop's own (under
  // 2 % of pixels differ, no 8x8 region wholly) and not the desktop's other screen.
  // These screens show nothing of the clock (every stock full, no countdown, the first
  // day claimed on any date), so both runs at the machine's own time show one moment;
  // the shots come well before the gift box's first release (30 s of play at least).
  async 'the screens match the desktop build, the book opened and closed'() {
    for (const lang of ['en', 'ko']) {
      const desk = path.join(work, 'desktop-' + lang);
      const desktop = desktopShots(args.build, desk, lang, [
        'wait 2.1', 'press DailyRewardCtrl.RewardBtn', 'press /Canvas/DailyRewardPanel/Card/OK',
        'press DailyRewardCtrl.CloseBtn', 'wait 3', 'screenshot home.png',
        'press /Canvas/BottomBar/Tab2', 'wait 2', 'screenshot book.png',
        'press /Canvas/CollectionPanel/Card/CloseButton', 'wait 2', 'screenshot closed.png']);
      desktop.catch(() => {});  // its fault is told where it is awaited
      const browser = await launch(profileDir('screens-' + lang));
      try {
        const page = await browser.newPage();
        await watchDrawing(page);
        await openGame(browser, lang, page);
        await claimDaily(page);
        const shot = async (name) => {
          await atRest(page);
          const file = path.join(work, `page-${name}-${lang}.png`);
          await page.screenshot({ path: file });
          return file;
        };
        const matches = (name, pageShot, deskShot) => {
          const r = compareShots(args.build, path.join(desk, deskShot), pageShot, path.join(work, `diff-${name}-${lang}.png`));
          figures[`screen ${name} ${lang}`] = r.line;
          if (!r.same) throw new Error(`the page's ${name} (${lang}) is not the desktop's: ${r.line}`);
        };
        const home = await shot('home');
        await desktop;
        matches('home', home, 'home.png');
        // The comparison tells one screen from another.
        const other = compareShots(args.build, path.join(desk, 'book.png'), home);
        if (other.same) throw new Error(`the page's home screen passes for the desktop's book: ${other.line}`);

        await tap(page, '/Canvas/BottomBar/Tab2');
        await expectProbe(page, 'print active /Canvas/CollectionPanel', 'active /Canvas/CollectionPanel = 1');
        matches('book', await shot('book'), 'book.png');
        await tap(page, '/Canvas/CollectionPanel/Card/CloseButton');
        await expectProbe(page, 'print active /Canvas/CollectionPanel', 'active /Canvas/CollectionPanel = 0');
        matches('book closed', await shot('closed'), 'closed.png');
        if (page.fhErrors.length) throw new Error('page errors: ' + page.fhErrors.join('; '));
      } finally {
        await browser.close();
      }
    }
  },

  // A Chromium killed outright, after the write-back of a chosen set finished, still
  // has that set at the next start.
  async 'a killed Chromium keeps the set written back'() {
    const profile = profileDir('killed');
    let browser = await launch(profile);
    let chosen, value;
    try {
      const page = await openGame(browser, 'ko');
      await claimDaily(page);
      await sleep(1000);
      await tapPot(page, 7);
      // The set chosen: the diamonds and the growth as they stand now.
      chosen = await page.evaluate(() => Module.fhStore.committed);
      value = [await probe(page, 'print pref DiaCount_Fernhollow'), await probe(page, 'print pref GrowCurrent_Fernhollow')];
      await until(`the write-back of set ${chosen} should finish`, async () => {
        const saved = await page.evaluate(() => Module.fhStore.saved);
        return saved >= chosen ? true : saved;
      });
    } finally {
      browser.process().kill('SIGKILL');
      await sleep(500);
    }
    browser = await launch(profile);
    try {
      const page = await openGame(browser, 'ko');
      await expectProbe(page, 'print pref DiaCount_Fernhollow', value[0]);
      const grown = Number(/= (.*)$/.exec(value[1])[1]);
      const kept = await numberPref(page, 'GrowCurrent_Fernhollow');
      if (!(kept >= grown)) throw new Error(`after the kill the growth is ${kept}, at the chosen set ${grown}`);
    } finally {
      await browser.close();
    }
  },

  // A second tab says the game is open elsewhere and writes nothing; the first plays on.
  async 'a second tab is refused'() {
    const browser = await launch(profileDir('tabs'));
    try {
      const first = await openGame(browser, 'en');
      await claimDaily(first);
      const second = await browser.newPage();
      await second.setViewport(phone);
      await second.goto(`${origin}/?lang=en`);
      await until('the second tab should say the game is open elsewhere', async () => {
        const m = await second.evaluate(() => {
          const box = document.getElementById('message');
          return box.hidden ? '' : box.querySelector('p').textContent;
        });
        return m === secondCopy.en ? true : m;
      });
      const writes = await second.evaluate(() => Module.fhStore.committed);
      if (writes !== 0) throw new Error(`the second tab committed ${writes} sets`);
      await first.bringToFront();
      const before = await first.evaluate(() => Module.fhStore.committed);
      await tapPot(first, 3);
      await until('the first tab should go on saving', async () => {
        const now = await first.evaluate(() => Module.fhStore.saved);
        return now > before ? true : now;
      });
    } finally {
      await browser.close();
    }
  },

  // After the first visit the site opens with no network, from the service worker's
  // cache, with its saved game; the time server then fails as on the desktop.
  async 'an offline reload after the first visit'() {
    const browser = await launch(profileDir('offline'));
    try {
      const page = await openGame(browser, 'en');
      await claimDaily(page);
      await storeSettled(page);
      await until('the service worker should control the page', async () =>
        (await page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          return !!navigator.serviceWorker.controller;
        })) || 'no controller');
      await page.setOfflineMode(true);
      await page.reload();
      await openGame(browser, 'en', page);
      await expectProbe(page, 'print pref DiaCount_Fernhollow', 'pref DiaCount_Fernhollow = 8');
      const caches = await page.evaluate(async () => caches.keys());
      if (caches.length !== 1 || !caches[0].startsWith('fernhollow-')) throw new Error('caches: ' + caches);
    } finally {
      await browser.close();
    }
  },

  // A phone player's quick taps: a finger's down and up that reach the page within one
  // animation frame are a press and a release, and two such taps in one frame are two.
  // The daily claim's buttons open their panels, and every tap on the pot grows the plant.
  async 'quick taps within one frame'() {
    // Quick taps on a target: each finger's down and up, `times` taps, given to the page
    // in one go, as a touch screen hands over what came between two animation frames.
    async function quickTaps(page, cdp, target, times = 1) {
      const c = await centreOf(page, target);
      await page.evaluate((x, y, n) => {
        const canvas = Module.canvas;
        for (let i = 0; i < n; ++i) {
          const finger = new Touch({ identifier: 0, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y, screenX: x, screenY: y });
          for (const [type, on] of [['touchstart', [finger]], ['touchend', []]]) {
            canvas.dispatchEvent(new TouchEvent(type, {
              touches: on, targetTouches: on, changedTouches: [finger], bubbles: true, cancelable: true }));
          }
        }
      }, c.x, c.y, times);
      await sleep(150);
    }
    const browser = await launch(profileDir('quick'));
    try {
      const page = await openGame(browser, 'en');
      const cdp = await page.createCDPSession();
      await expectProbe(page, 'print active DailyRewardCtrl.RewardBtn', 'active DailyRewardCtrl.RewardBtn = 1');
      await sleep(1200);  // the loading panel over it goes
      await quickTaps(page, cdp, 'DailyRewardCtrl.RewardBtn');
      await expectProbe(page, 'print active DailyRewardCtrl.RewardPanel', 'active DailyRewardCtrl.RewardPanel = 1', 3);
      await quickTaps(page, cdp, '/Canvas/DailyRewardPanel/Card/OK');
      await expectProbe(page, 'print pref DiaCount_Fernhollow', 'pref DiaCount_Fernhollow = 8', 3);
      await expectProbe(page, 'print active DailyRewardCtrl.CloseBtn', 'active DailyRewardCtrl.CloseBtn = 1');
      await quickTaps(page, cdp, 'DailyRewardCtrl.CloseBtn');
      await expectProbe(page, 'print active /Canvas/DailyPanel', 'active /Canvas/DailyPanel = 0', 3);
      await sleep(1700);
      // A plant of fifty, in its first ten taps (later the first-day guide switches
      // auto-grow on, which grows it by itself).
      const growth = async () => (await numberPref(page, 'GrowCurrent_Fernhollow')) || 0;
      for (const [rounds, together] of [[5, 2], [5, 1]]) {
        const before = await growth();
        for (let i = 0; i < rounds; ++i) await quickTaps(page, cdp, 'PlantsGrowCtrl.MainPot', together);
        const taps = rounds * together;
        await until(`${taps} quick taps, ${together} a frame, should grow the plant by as many`, async () => {
          const grown = (await growth()) - before;
          return grown >= taps ? true : `grown by ${grown}`;
        }, 3);
      }
      if (page.fhErrors.length) throw new Error('page errors: ' + page.fhErrors.join('; '));
    } finally {
      await browser.close();
    }
  },
};

let passed = 0, failed = 0;
for (const [name, run] of Object.entries(tests)) {
  if (args.filter && !name.includes(args.filter)) continue;
  const t0 = Date.now();
  try {
    await run();
    ++passed;
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}
if (figures.downloadBytes) console.log(`first visit: ${figures.downloadBytes} bytes compressed`);
if (figures.firstFrameMs) console.log(`page start to the game playing, fresh profile: ${figures.firstFrameMs} ms`);
for (const [name, line] of Object.entries(figures)) if (name.startsWith('screen ')) console.log(`${name.slice(7)} against the desktop: ${line}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
