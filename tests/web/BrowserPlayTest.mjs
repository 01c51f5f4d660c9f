// The browser build played in headless Chromium: build-web is served on 127.0.0.1 and the page is driven
// over the DevTools protocol. A minute of the built-in player (3,600 frames of 1/60 s, as a headless desktop
// run, so the result does not depend on how fast this machine draws) must cut cubes and credit gold, the
// frame must show a picture, the saved progress must survive a reload, and the console must stay free of errors.
// Then the page is played by hand (PageChecks.mjs): settings' pages, offline screen, steering, hiding the page.
// Skips (exit 77) only where Chromium cannot start. Prints what it measured: start-up time, frame times.
//
//   node BrowserPlayTest.mjs BUILD_WEB_DIR [frames of play]

import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';

import { DevToolsSocket } from './DevToolsSocket.mjs';
import {
  checkHideFlush, checkOfflineScreen, checkSettingsPages, checkSteering, sameProgress,
} from './PageChecks.mjs';
import { checkSameGameAsNative } from './SameGameAsNative.mjs';

const SKIP = 77;
const root = resolve(process.argv[2] ?? 'build-web');
const playFrames = Number(process.argv[3] ?? 3600);
const failures = [];

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A static server for the build folder, nothing outside it.
function serve(folder) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream' };
  const server = createServer((request, response) => {
    const path = normalize(join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    if (!path.startsWith(folder + sep) || !existsSync(path) || !statSync(path).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(readFileSync(path));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// Chromium with its DevTools port; null (and why) when it cannot start here.
async function startChromium(profile) {
  const binary = process.env.GRIDMILL_CHROMIUM ?? 'chromium';
  const child = spawn(binary, ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--window-size=540,960', '--no-first-run', '--no-default-browser-check', 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  let exited = null;
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  child.on('error', (error) => { exited = String(error); });
  child.on('exit', (code) => { exited = exited ?? `exit status ${code}`; });
  const portFile = join(profile, 'DevToolsActivePort');
  for (let waited = 0; waited < 30000 && !exited; waited += 100) {
    if (existsSync(portFile)) {
      const port = readFileSync(portFile, 'utf8').split('\n')[0];
      if (port) return { child, port };
    }
    await sleep(100);
  }
  child.kill('SIGKILL');
  return { reason: `${exited ?? 'no DevTools port after 30 s'}; ${stderr.trim().split('\n').slice(-3).join(' | ')}` };
}

// The DevTools protocol over the page's websocket.
async function connect(port) {
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === 'page');
  return connectTo(page.webSocketDebuggerUrl);
}

// The same over any DevTools websocket: a page's, or the browser's own for its tabs.
async function connectTo(url) {
  const socket = new DevToolsSocket(url);
  await new Promise((done, fail) => { socket.onopen = done; socket.onerror = fail; });
  let next = 0;
  const pending = new Map();
  const listeners = [];
  socket.onmessage = (message) => {
    const data = JSON.parse(message.data);
    if (data.id !== undefined && pending.has(data.id)) {
      const { done, fail } = pending.get(data.id);
      pending.delete(data.id);
      if (data.error) fail(new Error(`${data.error.message}`));
      else done(data.result);
    } else if (data.method) {
      for (const listen of listeners) listen(data.method, data.params);
    }
  };
  return {
    send(method, params = {}) {
      const id = ++next;
      socket.send(JSON.stringify({ id, method, params }));
      return new Promise((done, fail) => pending.set(id, { done, fail }));
    },
    on(listen) { listeners.push(listen); },
    off(listen) { listeners.splice(listeners.indexOf(listen), 1); },
    close() { socket.close(); },
  };
}

async function evaluate(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate',
    { expression, awaitPromise: true, returnByValue: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}

async function waitFor(cdp, expression, seconds) {
  for (let waited = 0; waited < seconds * 10; ++waited) {
    if (await evaluate(cdp, expression)) return true;
    await sleep(100);
  }
  return false;
}

// Colours in a screenshot, counted by the page itself: a blank or single-colour frame has almost none.
async function screenshotColours(cdp) {
  const { data } = await cdp.send('Page.captureScreenshot', { format: 'png' });
  return evaluate(cdp, `(async () => {
    const image = new Image();
    image.src = 'data:image/png;base64,${data}';
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
    const commonest = Math.max(...counts.values());
    return { colours: counts.size, commonestShare: commonest / (pixels.length / 4) };
  })()`);
}

// The progress in the save file the game sees: its gold and mission, as one text to compare.
const fileProgress = `(() => {
  const path = '/save/BagDataCenter';
  if (!Module.FS.analyzePath(path).exists) return null;
  const record = JSON.parse(Module.FS.readFile(path, { encoding: 'utf8' }));
  return JSON.stringify({ Gold: record.Gold, Mission: record.Mission });
})()`;

// The same progress in the copy of the save file in the browser's own storage, read past the game.
const storedProgress = `new Promise((done) => {
  const open = indexedDB.open('/save');
  open.onerror = () => done(null);
  open.onsuccess = () => {
    try {
      const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
        .get('/save/BagDataCenter');
      get.onsuccess = () => {
        if (!get.result) return done(null);
        const record = JSON.parse(new TextDecoder().decode(get.result.contents));
        done(JSON.stringify({ Gold: record.Gold, Mission: record.Mission }));
      };
      get.onerror = () => done(null);
    } catch (error) {
      done(null);
    }
  };
})`;

async function main() {
  if (!existsSync(join(root, 'index.html'))) {
    console.log(`FAIL ${root}/index.html is missing: run make web first`);
    return 1;
  }
  const profile = mkdtempSync(join(tmpdir(), 'gridmill-chromium-'));
  const server = await serve(root);
  const chromium = await startChromium(profile);
  if (!chromium.child) {
    server.close();
    rmSync(profile, { recursive: true, force: true });
    console.log(`SKIPPED: Chromium cannot start here (${chromium.reason})`);
    return SKIP;
  }
  const page = `http://127.0.0.1:${server.address().port}/index.html`;
  const cdp = await connect(chromium.port);
  const errors = [];
  cdp.on((method, params) => {
    if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert')) {
      errors.push(params.args.map((a) => a.value ?? a.description).join(' '));
    } else if (method === 'Runtime.exceptionThrown') {
      errors.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      errors.push(`${params.entry.text} ${params.entry.url ?? ''}`);
    }
  });
  try {
    await cdp.send('Runtime.enable');
    await cdp.send('Log.enable');
    await cdp.send('Page.enable');

    await cdp.send('Page.navigate', { url: `${page}?autoplay&headless&seed=7&frames=${playFrames}` });
    const started = await waitFor(cdp, 'typeof Module === "object" && Module.gridmillFirstFrameMs > 0', 120);
    check(started, `the page loads and draws its first frame${started ? '' : ': ' + errors.join(' / ')}`);
    if (!started) return 1;
    const firstFrameMs = await evaluate(cdp, 'Module.gridmillFirstFrameMs');
    const played = await waitFor(cdp, `window.gridmillReport().frames >= ${playFrames}`, 900);
    check(played, `the game plays ${playFrames} frames`);
    const playedMs = (await evaluate(cdp, 'performance.now()')) - firstFrameMs;
    const report = await evaluate(cdp, 'window.gridmillReport()');
    check(report && report.cubes_cut > 0, `the built-in player cuts cubes (${report?.cubes_cut})`);
    check(report && report.gold_credited > 0, `cut cubes turn into gold (${report?.gold_credited})`);
    checkSameGameAsNative(check, root, report, 7, playFrames);
    const shot = await screenshotColours(cdp);
    check(shot.colours >= 16 && shot.commonestShare < 0.9,
      `the screenshot shows a picture (${shot.colours} colours, commonest ${(shot.commonestShare * 100).toFixed(0)} %)`);

    // Stopped, and given a moment for the last write-back: every save must have reached the browser's
    // storage by itself.
    await evaluate(cdp, 'Module.pauseMainLoop(), true');
    await sleep(1500);
    // A minute of play either leaves gold in the save or completes a mission, which clears the gold.
    const saved = await evaluate(cdp, fileProgress);
    const progress = saved ? JSON.parse(saved) : null;
    check(progress && (progress.Gold > 0 || progress.Mission > 1), `the save holds the player's progress (${saved})`);
    const stored = await evaluate(cdp, storedProgress);
    check(stored === saved, `the browser's storage holds the same save (${stored})`);
    // The reload comes on a phone's screen: 390 x 844 points at three pixels a point.
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await cdp.send('Page.navigate', { url: page });
    await waitFor(cdp, 'typeof Module === "object" && Module.gridmillFirstFrameMs > 0', 120);
    // A few frames of the menu, in which the game reads its save and could write it back.
    await sleep(2000);
    const fit = await evaluate(cdp, `(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return { width: box.width, height: box.height, pixels: canvas.width, screen: innerWidth, tall: innerHeight,
               scroll: document.documentElement.scrollHeight };
    })()`);
    check(fit.width === fit.screen && fit.height === fit.tall && fit.scroll <= fit.tall && fit.pixels === fit.screen * 3,
      `the game fills the phone's screen at its full resolution (${JSON.stringify(fit)})`);
    const reloaded = await evaluate(cdp, fileProgress);
    // Leaving the page writes the record, so the reload holds what was played, saved or not.
    const leftWith = { Gold: report.final_gold, Mission: report.final_mission };
    check(reloaded && sameProgress(JSON.parse(reloaded), leftWith),
      `a reload keeps the progress played (${JSON.stringify(leftWith)} played, ${saved} saved, ${reloaded} after)`);

    // Browsers hold sound back until a gesture; a tap on a phone's screen must start it.
    const sound = '(AL.currentCtx ? AL.currentCtx.audioCtx.state : "no sound context")';
    const soundBefore = await evaluate(cdp, sound);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 200, y: 300 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const soundStarted = await waitFor(cdp, `${sound} === "running"`, 5);
    check(soundStarted, `the first tap starts the sound (${soundBefore}, then ${await evaluate(cdp, sound)})`);

    const browser = await connectTo(
      (await (await fetch(`http://127.0.0.1:${chromium.port}/json/version`)).json()).webSocketDebuggerUrl);
    const context = { cdp, browser, port: chromium.port, page, check, evaluate, waitFor, sleep, connectTo,
                      fileProgress, storedProgress };
    try {
      const seconds = [];
      for (const pageCheck of [checkSettingsPages, checkOfflineScreen, checkSteering, checkHideFlush]) {
        const started = Date.now();
        await pageCheck(context);
        seconds.push(`${pageCheck.name} ${((Date.now() - started) / 1000).toFixed(1)} s`);
      }
      console.log(`measured: ${seconds.join(', ')}`);
    } finally {
      browser.close();
    }

    check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' / ') : ''}`);
    console.log(`measured: first frame ${firstFrameMs.toFixed(0)} ms after navigation; ` +
      `${playFrames} frames in ${(playedMs / 1000).toFixed(1)} s, ${(playedMs / playFrames).toFixed(1)} ms a frame; ` +
      `game frame (update and draw calls) median ${report?.frame_ms?.median?.toFixed(2)} ms, ` +
      `p95 ${report?.frame_ms?.p95?.toFixed(2)} ms; ${report?.runs_finished} runs finished`);
    return failures.length ? 1 : 0;
  } finally {
    cdp.close();
    chromium.child.kill('SIGKILL');
    server.close();
    await sleep(200);
    rmSync(profile, { recursive: true, force: true });
  }
}

process.exitCode = await main().catch((error) => {
  console.log(`FAIL ${error.stack ?? error}`);
  return 1;
});
