// Figures for the page, in one run (run by hand, never as a timed test):
//
//   node bench/web_page.mjs [--runs N] [--skip-million]
//
// - synth3nf with 10^5 dependencies: the page's verdict (the worker's time
//   from the start of the analysis to the answer, data-verdict-ms) against
//   the native fdpreserve-explain default report on the same file; the
//   explanation that follows it (lost dependencies worked out, derived ones
//   without steps: data-explanation-ms) against the same; the explanation
//   with every derived dependency's steps, on request, against the native
//   fdpreserve-explain --all (best of N runs each, default 3), as ratios;
// - synth3nf with 10^6 dependencies: the verdict shown in the page, and that
//   it did not run out of memory;
// - the size of the .wasm and the JavaScript, gzipped as a static host sends
//   them (level 6), and raw.
//
// Needs the wasm build (build/wasm/web), the release build (fdpreserve-explain
// and bench/fdpreserve_gen) and tests/web's npm packages (npm ci in tests/web).
// Inputs are generated into $TMPDIR/fdpreserve-bench-inputs/web-CHECKSUM, once
// for each build of the generator.
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { native_gen, native_tool, open_file, open_page, start_session, web_dir } from '../tests/web/harness.js';

const args = process.argv.slice(2);
const runs = args.includes('--runs') ? Number(args[args.indexOf('--runs') + 1]) : 3;
const skip_million = args.includes('--skip-million');
const native_explain = path.join(path.dirname(native_tool), 'fdpreserve-explain');
// Inputs are kept while the generator stays the same.
const generator_sum = crypto.createHash('sha256').update(fs.readFileSync(native_gen)).digest('hex').slice(0, 16);
const cache = path.join(process.env.TMPDIR ?? os.tmpdir(), 'fdpreserve-bench-inputs', `web-${generator_sum}`);

function input(family, deps, attrs) {
  fs.mkdirSync(cache, { recursive: true });
  const file = path.join(cache, `${family}_${deps}_${attrs}_s1.txt`);
  if (!fs.existsSync(file)) {
    execFileSync(native_gen, [family, String(deps), String(attrs), '1', `${file}.tmp`], { stdio: 'ignore' });
    fs.renameSync(`${file}.tmp`, file);
  }
  return file;
}

function best_native_seconds(options, file) {
  let best = Infinity;
  for (let r = 0; r < runs; ++r) {
    const started = process.hrtime.bigint();
    const run = spawnSync(native_explain, [...options, file], { stdio: ['ignore', 'ignore', 'inherit'] });
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    if (run.status !== 0 && run.status !== 1) throw new Error(`fdpreserve-explain failed: ${run.status}`);
    best = Math.min(best, seconds);
  }
  return best;
}

// Opens a copy of `file` (a name of its own, so that the file note tells
// the runs apart) and waits for its verdict in the page.
let uploads = 0;
async function page_verdict(session, page, file, timeout) {
  uploads += 1;
  const copy = path.join(session.scratch, `run-${uploads}-${path.basename(file)}`);
  fs.copyFileSync(file, copy);
  await open_file(page, copy);
  await page.waitForFunction(
    (name) =>
      document.getElementById('file-note').textContent.includes(name) &&
      document.getElementById('verdict').hasAttribute('data-verdict'),
    { timeout, polling: 100 },
    path.basename(copy),
  );
  return page.$eval('#verdict', (node) => ({
    verdict: node.dataset.verdict,
    seconds: Number(node.dataset.verdictMs) / 1000,
    explanation_seconds: Number(node.dataset.explanationMs) / 1000,
  }));
}

function sizes() {
  const rows = [];
  for (const name of fs.readdirSync(web_dir).sort()) {
    const bytes = fs.readFileSync(path.join(web_dir, name));
    rows.push({ name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 6 }).length });
  }
  return rows;
}

const fmt = (seconds) => seconds.toFixed(3);

const file5 = input('synth3nf', 100000, 3000);
const file6 = skip_million ? null : input('synth3nf', 1000000, 10000);

console.log(`page:   ${web_dir}`);
console.log(`native: ${native_explain} (best of ${runs})`);
const native5 = best_native_seconds([], file5);
const native5_all = best_native_seconds(['--all'], file5);

const session = await start_session();
try {
  const page = await open_page(session);
  let verdict5 = null;
  let explained5 = null;
  for (let r = 0; r < runs; ++r) {
    const run = await page_verdict(session, page, file5, 120000);
    if (verdict5 === null || run.seconds < verdict5.seconds) verdict5 = run;
    if (explained5 === null || run.explanation_seconds < explained5) explained5 = run.explanation_seconds;
  }
  await page.click('#explain');
  await page.waitForSelector('#verdict[data-explanation-ms]', { timeout: 600000 });
  const steps5 = await page.$eval('#verdict', (node) => Number(node.dataset.explanationMs) / 1000);
  const ratio = (a, b) => (a / b).toFixed(2);

  console.log('\nsynth3nf, 10^5 dependencies, 3,000 attributes');
  console.log(`  native fdpreserve-explain report        ${fmt(native5)} s`);
  console.log(`  native fdpreserve-explain --all report  ${fmt(native5_all)} s`);
  console.log(`  page verdict (worker)                   ${fmt(verdict5.seconds)} s  ratio ${ratio(verdict5.seconds, native5)}  ${verdict5.verdict}`);
  console.log(`  page explanation without derived steps  ${fmt(explained5)} s  ratio ${ratio(explained5, native5)}`);
  console.log(`  page explanation with derived steps     ${fmt(steps5)} s  ratio ${ratio(steps5, native5_all)} to --all`);

  if (file6 !== null) {
    const run = await page_verdict(session, page, file6, 600000);
    const failed = await page.$eval('#verdict', (node) => node.classList.contains('failed'));
    const counts = await page.$eval('#counts', (node) => node.textContent);
    console.log('\nsynth3nf, 10^6 dependencies, 10,000 attributes');
    console.log(`  page verdict (worker)                   ${fmt(run.seconds)} s  ${run.verdict}${failed ? '  FAILED' : ''}`);
    console.log(`  page explanation without derived steps  ${fmt(run.explanation_seconds)} s`);
    console.log(`  below the verdict: ${counts}`);
  }
  if (page.problems.length > 0) console.log(`\npage problems: ${page.problems.join('; ')}`);
} finally {
  await session.close();
}

const rows = sizes();
console.log('\nfiles of the page (bytes)');
for (const row of rows) console.log(`  ${row.name.padEnd(20)} ${String(row.raw).padStart(8)}  gzip ${String(row.gzip).padStart(7)}`);
const code = rows.filter((row) => row.name.endsWith('.js') || row.name.endsWith('.wasm'));
const sum = (list, key) => list.reduce((total, row) => total + row[key], 0);
console.log(`  .wasm and JavaScript: ${sum(code, 'raw')} raw, ${sum(code, 'gzip')} gzipped (limit 1,048,576)`);
console.log(`  the whole folder:     ${sum(rows, 'raw')} raw, ${sum(rows, 'gzip')} gzipped`);
