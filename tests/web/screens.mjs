// The page's screen held against the desktop build's: the same store (a fresh one), the
// same inputs, the same size (390x844 at pixel ratio 3 is the desktop's 1170x2532), and
// each shot taken once the picture is at rest, so no motion and no frame count matter.
// The pixels are compared by fh_screen_compare (tools/screens), built with the game.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

// A differing pixel has a channel more than this apart (of 255). The two renderers
// place a scaled picture's edges apart by up to a pixel (the desktop's software
// renderer rounds a rectangle to whole pixels, WebGL draws it where it falls) and round
// their blends apart by a few steps; a thing drawn in one and not the other differs far
// more, and fills whole 8x8 regions.
export const screenTolerance = 32;

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// Before the page loads: notes the time of the last WebGL draw.
export async function watchDrawing(page) {
  await page.evaluateOnNewDocument(() => {
    window.fhLastDraw = performance.now();
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...a) {
      const gl = get.apply(this, a);
      if (gl && gl.drawElements && !gl.fhWatched) {
        gl.fhWatched = true;
        for (const name of ['drawElements', 'drawArrays']) {
          const draw = gl[name].bind(gl);
          gl[name] = (...b) => { window.fhLastDraw = performance.now(); return draw(...b); };
        }
      }
      return gl;
    };
  });
}

// Resolves once the page has drawn nothing for `quietMs`: its picture is at rest.
export async function atRest(page, quietMs = 700, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const quiet = await page.evaluate(() => performance.now() - window.fhLastDraw);
    if (quiet >= quietMs) return;
    if (Date.now() > end) throw new Error(`the page still draws after ${seconds} s`);
    await sleep(Math.max(50, quietMs - quiet));
  }
}

// The desktop build, headless, at the page's pixels, on a fresh store of its own: runs
// `lines` (a scenario script whose `screenshot NAME.png` lines write into `dir`).
// Resolves when the run ended well; it runs beside the page's own play.
export function desktopShots(build, dir, lang, lines) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const script = path.join(dir, 'script.txt');
  fs.writeFileSync(script, lines.map((l) => l.replace(/^screenshot (\S+)$/, (_, f) => `screenshot ${path.join(dir, f)}`)).join('\n') + '\n');
  return new Promise((resolve, reject) => {
    const run = spawn(path.join(build, 'fernhollow'),
      ['--headless', '--size', '1170x2532', '--data-dir', path.join(dir, 'data'), '--lang', lang,
       '--time-server', 'local', '--script', script],
      { stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000,
        env: { ...process.env, SDL_AUDIODRIVER: 'dummy', FERNHOLLOW_CACHE_DIR: path.join(dir, 'cache') } });
    let errors = '';
    run.stderr.on('data', (d) => { errors += d; });
    run.on('error', reject);
    run.on('close', (status, signal) => (status === 0 ? resolve()
      : reject(new Error(`the desktop run ended with ${status ?? signal}: ${errors}`))));
  });
}

// fh_screen_compare's verdict: { same, line } (line: the share of differing pixels).
export function compareShots(build, expected, actual, diff) {
  const run = spawnSync(path.join(build, 'fh_screen_compare'),
    ['--expected', expected, '--actual', actual, '--tolerance', String(screenTolerance), ...(diff ? ['--diff', diff] : [])],
    { encoding: 'utf8', timeout: 60000 });
  if (run.status !== 0 && run.status !== 1) throw new Error(`fh_screen_compare ended with ${run.status ?? run.signal}: ${run.stderr}`);
  return { same: run.status === 0, line: run.stdout.trim() };
}
