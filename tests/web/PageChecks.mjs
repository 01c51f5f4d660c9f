// Checks of the page as a phone's browser runs it, on a page that plays without the built-in player: the
// settings' pages open in new tabs, the offline screen follows the browser's network state, the crusher
// follows a mouse or a finger dragged over the canvas, and hiding the page stores what was played.
//
// Each takes the test's context: { cdp (the game page), browser (the browser's own session), port (DevTools),
// page (the game's address), check, evaluate, waitFor, sleep, connectTo, fileProgress and storedProgress
// (expressions for the saved progress in the page's files and in the browser's storage) }.

const probe = 'window.gridmillProbe()';
const shown = (view) => `(${probe}?.views ?? []).includes(${JSON.stringify(view)})`;
const usable = (control) => `Boolean(${probe}?.controls?.${control})`;

// A point of the game's screen (drawing-buffer pixels from the lower-left corner) in the page's CSS pixels.
async function pagePoint(t, [x, y]) {
  return t.evaluate(t.cdp, `(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + ${x} * box.width / canvas.width,
             y: box.top + (canvas.height - ${y}) * box.height / canvas.height };
  })()`);
}

async function controlPoint(t, control) {
  const where = (await t.evaluate(t.cdp, probe)).controls[control];
  return pagePoint(t, where);
}

// A finger or the mouse: press, move, release at points in CSS pixels, as trusted input.
const pointers = {
  touch: {
    press: (cdp, p) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] }),
    move: (cdp, p) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] }),
    release: (cdp) => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  },
  mouse: {
    press: (cdp, p) => cdp.send('Input.dispatchMouseEvent',
      { type: 'mousePressed', x: p.x, y: p.y, button: 'left', buttons: 1, clickCount: 1 }),
    move: (cdp, p) => cdp.send('Input.dispatchMouseEvent',
      { type: 'mouseMoved', x: p.x, y: p.y, button: 'left', buttons: 1 }),
    release: (cdp, p) => cdp.send('Input.dispatchMouseEvent',
      { type: 'mouseReleased', x: p.x, y: p.y, button: 'left', buttons: 0, clickCount: 1 }),
  },
};

async function press(t, control, by = 'touch') {
  const p = await controlPoint(t, control);
  await pointers[by].press(t.cdp, p);
  await pointers[by].release(t.cdp, p);
}

async function openSettings(t) {
  if (!(await t.evaluate(t.cdp, shown('SettingView')))) {
    await t.waitFor(t.cdp, usable('Setting'), 5);
    await press(t, 'Setting');
  }
  return t.waitFor(t.cdp, `${shown('SettingView')} && ${usable('PrivacyPolicy')}`, 5);
}

async function closeSettings(t) {
  if (await t.evaluate(t.cdp, usable('SettingClose'))) await press(t, 'SettingClose');
  return t.waitFor(t.cdp, `!${shown('SettingView')}`, 5);
}

async function framesGoOn(t) {
  const before = (await t.evaluate(t.cdp, 'window.gridmillReport().frames'));
  await t.sleep(500);
  return (await t.evaluate(t.cdp, 'window.gridmillReport().frames')) > before;
}

// The tab a tap opens: the first page target whose address is `url`, or null after five seconds.
async function newTabAt(t, url, act) {
  let found = null;
  const listen = (method, params) => {
    if ((method === 'Target.targetCreated' || method === 'Target.targetInfoChanged') &&
        params.targetInfo.type === 'page' && params.targetInfo.url === url) {
      found = found ?? params.targetInfo;
    }
  };
  t.browser.on(listen);
  await act();
  for (let waited = 0; waited < 50 && !found; ++waited) await t.sleep(100);
  t.browser.off(listen);
  return found;
}

// The privacy policy and the user agreement, each from its button on the settings screen, one tapped with a
// finger and one clicked with the mouse: a new tab on the game's own address for it, with no handle back to
// the game's window, while the game's page stays where it was and keeps playing.
export async function checkSettingsPages(t) {
  const pages = [
    { control: 'PrivacyPolicy', url: 'https://gridmill.example/privacy', by: 'touch' },
    { control: 'UserAgreement', url: 'https://gridmill.example/terms', by: 'mouse' },
  ];
  await t.browser.send('Target.setDiscoverTargets', { discover: true });
  const gameAddress = await t.evaluate(t.cdp, 'location.href');
  for (const { control, url, by } of pages) {
    t.check(await openSettings(t), `the settings screen opens for its ${control} button`);
    const tab = await newTabAt(t, url, () => press(t, control, by));
    t.check(tab !== null, `the ${control} button (${by}) opens ${url} in a new tab`);
    if (!tab) continue;
    t.check(tab.canAccessOpener === false, `the ${control} page has no handle to the game's window`);
    await t.browser.send('Target.closeTarget', { targetId: tab.targetId });
    await t.cdp.send('Page.bringToFront');
    t.check(await t.evaluate(t.cdp, 'location.href') === gameAddress && await framesGoOn(t) &&
      await t.evaluate(t.cdp, shown('SettingView')), `the game plays on after the ${control} page opened`);
  }
  t.check(await closeSettings(t), 'the settings screen closes');
}

// Offline in the browser: the next screen shown brings the offline screen over it, which stays while the
// browser is offline and goes within its half-second check once the network is back, as on a phone.
export async function checkOfflineScreen(t) {
  const offline = (on) => t.cdp.send('Network.emulateNetworkConditions',
    { offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await offline(true);
  await t.waitFor(t.cdp, 'navigator.onLine === false', 5);
  await t.waitFor(t.cdp, usable('Setting'), 5);
  await press(t, 'Setting');
  const covered = await t.waitFor(t.cdp, `${shown('SettingView')} && ${shown('OnlineView')}`, 5);
  t.check(covered, 'offline, the screen shown next brings the offline screen over it');
  await t.sleep(1500);
  t.check(await t.evaluate(t.cdp, shown('OnlineView')), 'the offline screen stays while the browser is offline');
  await offline(false);
  const back = await t.waitFor(t.cdp, `!${shown('OnlineView')} && ${shown('SettingView')}`, 3);
  t.check(back, 'online again, the offline screen goes and the settings screen is back beneath it');
  t.check(await closeSettings(t), 'the settings screen closes after the offline screen went');
}

// A run played by hand: a finger dragged right of where it lands, then the mouse dragged left, turns the
// joystick that way, drives the crusher that way, and letting go releases the joystick.
export async function checkSteering(t) {
  if (!(await t.evaluate(t.cdp, `${probe}.running`))) {
    await t.waitFor(t.cdp, usable('Play'), 5);
    await press(t, 'Play');
  }
  t.check(await t.waitFor(t.cdp, `${probe}.running`, 10), 'the play button starts a run');
  const centre = await t.evaluate(t.cdp, `(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  })()`);
  const drags = [{ by: 'touch', side: 1 }, { by: 'mouse', side: -1 }];
  for (const { by, side } of drags) {
    const pointer = pointers[by];
    const start = (await t.evaluate(t.cdp, probe)).crusher;
    await pointer.press(t.cdp, centre);
    let at = centre;
    for (let step = 1; step <= 4; ++step) {
      at = { x: centre.x + side * 30 * step, y: centre.y };
      await pointer.move(t.cdp, at);
      await t.sleep(50);
    }
    await t.sleep(1000);
    const held = await t.evaluate(t.cdp, probe);
    await pointer.release(t.cdp, at);
    await t.sleep(300);
    const released = (await t.evaluate(t.cdp, probe)).joystick;
    const moved = held.crusher[0] - start[0];
    const way = side > 0 ? 'right' : 'left';
    t.check(held.running && held.joystick[0] * side > 0.9 && Math.abs(held.joystick[1]) < 0.1,
      `a ${by} drag ${way} turns the joystick that way (${held.joystick.map((v) => v.toFixed(2))})`);
    t.check(moved * side > 0.5,
      `the ${by} drag drives the crusher ${way} (x ${start[0].toFixed(2)} to ${held.crusher[0].toFixed(2)})`);
    t.check(released[0] === 0 && released[1] === 0, `letting the ${by} go releases the joystick`);
  }
}

// Two progress records ({ Gold, Mission }) alike, the gold to the seven digits the save file keeps.
export const sameProgress = (a, b) => a !== null && b !== null && a.Mission === b.Mission &&
  Math.abs(a.Gold - b.Gold) <= 1e-6 * Math.max(1, Math.abs(a.Gold));
const progressText = (p) => (p ? `gold ${p.Gold}, mission ${p.Mission}` : 'none');

async function readProgress(t, cdp, expression) {
  const text = await t.evaluate(cdp, expression);
  return text ? JSON.parse(text) : null;
}

// Plays on with the built-in player until it has gold (or a mission) that the save file does not hold yet,
// and stops the game's frames right there, so that no save point can come; null after two minutes.
async function playAheadOfTheSave(t) {
  const ahead = `(() => {
    const report = window.gridmillReport?.();
    const file = report && report.frames > 0 ? ${t.fileProgress} : null;
    if (!file) return null;
    const saved = JSON.parse(file);
    const played = { Gold: report.final_gold, Mission: report.final_mission };
    if ((${sameProgress.toString()})(played, saved)) return null;
    Module.pauseMainLoop();
    return { played, saved, frames: report.frames };
  })()`;
  for (let waited = 0; waited < 1200; ++waited) {
    const found = await t.evaluate(t.cdp, ahead);
    if (found) return found;
    await t.sleep(100);
  }
  return null;
}

async function consoleErrors(cdp) {
  const errors = [];
  cdp.on((method, params) => {
    if (method === 'Runtime.exceptionThrown' ||
        (method === 'Runtime.consoleAPICalled' && params.type === 'error')) errors.push(JSON.stringify(params));
  });
  await cdp.send('Runtime.enable');
  return errors;
}

// Gold the built-in player credits after the last save point lives only in the record in memory. With the
// game's frames stopped, so that no save point can come, the page is hidden behind another tab: the
// browser's storage must then get the progress played, as a phone's app saves when it is put away. Shown,
// played further and stopped again, the page is reloaded at once, which leaves no time for a write-back to
// IndexedDB: it must still start from what was played. Then its tab is closed and the page opened in
// another: that progress is in the browser's storage itself, and nothing is left aside.
export async function checkHideFlush(t) {
  await t.cdp.send('Page.navigate', { url: `${t.page}?autoplay&headless&seed=7` });
  await t.waitFor(t.cdp, `location.search.includes('autoplay') && typeof Module === 'object' &&
    Module.gridmillFirstFrameMs > 0`, 120);
  const first = await playAheadOfTheSave(t);
  t.check(first !== null, `gold comes after the last save point (${progressText(first?.played)} played, ` +
    `${progressText(first?.saved)} saved, after ${first?.frames} frames)`);
  if (!first) return;
  await t.sleep(500);
  const stored = await readProgress(t, t.cdp, t.storedProgress);
  t.check(sameProgress(stored, first.saved), `the storage holds only the last save point (${progressText(stored)})`);

  const cover = await t.browser.send('Target.createTarget', { url: 'about:blank' });
  t.check(await t.evaluate(t.cdp, 'document.visibilityState') === 'hidden', 'another tab in front hides the page');
  const flushed = await t.waitFor(t.cdp, `(async () => {
    const text = await ${t.storedProgress};
    return text !== null && (${sameProgress.toString()})(JSON.parse(text), ${JSON.stringify(first.played)});
  })()`, 5);
  t.check(flushed, `hidden, the page stores the progress played (${progressText(
    await readProgress(t, t.cdp, t.storedProgress))})`);

  await t.cdp.send('Page.bringToFront');
  await t.browser.send('Target.closeTarget', { targetId: cover.targetId });
  await t.evaluate(t.cdp, 'Module.resumeMainLoop(), true');
  const second = await playAheadOfTheSave(t);
  t.check(second !== null, `shown again, the game plays on past its save (${progressText(second?.played)} played)`);
  if (!second) return;
  await t.cdp.send('Page.navigate', { url: t.page });
  await t.waitFor(t.cdp, `!location.search.includes('autoplay') && typeof Module === 'object' &&
    Module.gridmillFirstFrameMs > 0`, 120);
  const reloaded = await readProgress(t, t.cdp, t.fileProgress);
  t.check(sameProgress(reloaded, second.played),
    `reloaded straight from play, the game goes on from the progress played (${progressText(reloaded)})`);

  const { targetInfos } = await t.browser.send('Target.getTargets');
  const game = targetInfos.find((info) => info.type === 'page' && info.url === t.page);
  const { targetId } = await t.browser.send('Target.createTarget', { url: 'about:blank' });
  const reopened = await t.connectTo(`ws://127.0.0.1:${t.port}/devtools/page/${targetId}`);
  try {
    await t.browser.send('Target.closeTarget', { targetId: game.targetId });
    const errors = await consoleErrors(reopened);
    await reopened.send('Page.navigate', { url: t.page });
    await t.waitFor(reopened, 'typeof Module === "object" && Module.gridmillFirstFrameMs > 0', 120);
    const back = await readProgress(t, reopened, t.fileProgress);
    const stored = await readProgress(t, reopened, t.storedProgress);
    const kept = await t.evaluate(reopened, 'localStorage.getItem("gridmill-save-kept")');
    t.check(sameProgress(back, second.played) && sameProgress(stored, second.played) && kept === null,
      `the tab closed and the page opened in another, the progress played is in the browser's storage ` +
      `(${progressText(back)}; stored ${progressText(stored)}; ${kept === null ? 'nothing' : 'a copy'} left aside)`);
    t.check(errors.length === 0,
      `no error in the reopened page's console${errors.length ? ': ' + errors.join(' / ') : ''}`);
  } finally {
    reopened.close();
  }
}
