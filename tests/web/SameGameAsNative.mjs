// A seed must play the same game in the browser as on the desktop: the native executable plays the same
// seed for the same frames headless, and every outcome of its report must equal the page's, down to the
// digest of the physics state after the last frame (one bit of drift in any body changes it).
//
// The native executable is GRIDMILL_NATIVE, or build/gridmill next to the browser build.

import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const OUTCOMES = ['frames', 'missions_completed', 'runs_finished', 'cubes_cut', 'gold_credited', 'final_mission',
  'final_gold', 'physics_digest'];

// Plays `seed` for `frames` natively on a fresh save; the report, or why there is none.
function nativeReport(webRoot, seed, frames) {
  const executable = process.env.GRIDMILL_NATIVE ?? resolve(webRoot, '..', 'build', 'gridmill');
  if (!existsSync(executable)) return { error: `no native executable at ${executable}` };
  const folder = mkdtempSync(join(tmpdir(), 'gridmill-native-'));
  try {
    const reportFile = join(folder, 'report.json');
    const run = spawnSync(executable, ['--headless', '--autoplay', '--seed', String(seed), '--frames', String(frames),
      '--data-dir', join(folder, 'save'), '--report', reportFile], { encoding: 'utf8', timeout: 300000 });
    if (run.status !== 0) return { error: `${executable} ended with ${run.status ?? run.signal}: ${run.stderr.trim()}` };
    return { report: JSON.parse(readFileSync(reportFile, 'utf8')) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Checks (through `check`) that the page's report for `seed` and `frames` is the native one.
export function checkSameGameAsNative(check, webRoot, pageReport, seed, frames) {
  const { report, error } = nativeReport(webRoot, seed, frames);
  if (!report) {
    check(false, `seed ${seed} plays the same game natively (${error})`);
    return;
  }
  const differ = OUTCOMES.filter((key) => pageReport?.[key] !== report[key])
    .map((key) => `${key} ${report[key]} natively, ${pageReport?.[key]} here`);
  check(differ.length === 0, `seed ${seed} plays the same ${frames} frames as natively ` +
    `(${report.cubes_cut} cubes, ${report.gold_credited} gold, physics ${report.physics_digest})` +
    (differ.length ? `: ${differ.join('; ')}` : ''));
}
