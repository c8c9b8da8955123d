// The page: the text area and the file it may come from, the analysis in a
// worker as the user types, the result shown, the result file downloaded.
//
// #verdict carries data-verdict="preserving" or "not preserving" exactly
// while the shown analysis is that of the current text; tests and tools wait
// for it.

import { AnalysisClient } from './analysis_client.js';
import { language, preferred_language, set_language, text } from './i18n.js';
import { format_dependency, render_dependency, render_repair, render_schemas } from './render.js';

const typing_pause_ms = 250;
const page_size = 200;

const $ = (id) => document.getElementById(id);
const ui = {
  input: $('input'),
  open_file: $('open-file'),
  file_input: $('file-input'),
  load_example: $('load-example'),
  file_note: $('file-note'),
  verdict: $('verdict'),
  status_line: $('status-line'),
  first_lost: $('first-lost'),
  download: $('download'),
  repair_section: $('repair-section'),
  repair: $('repair'),
  apply_repair: $('apply-repair'),
  schemas: $('schemas'),
  counts: $('counts'),
  dependencies: $('dependencies'),
  more: $('more'),
  language: $('language'),
};

const client = new AnalysisClient();

// Where the analysed bytes come from: the text area as UTF-8, or an opened
// file's own bytes until the text is edited.
let source = { file: null };
// Counts analyses; an answer for an older one is dropped.
let generation = 0;
// The shown analysis: {summary, shown, elapsed_ms}, or null.
let shown = null;
let failure = null;
let debounce = null;
let busy_timer = null;

function current_bytes() {
  if (source.file !== null) return source.file.bytes.slice();
  return new TextEncoder().encode(ui.input.value);
}

// The shown analysis no longer belongs to the text: drop the verdict
// attribute and everything that acts on the analysis.
function mark_stale() {
  generation += 1;
  ui.verdict.removeAttribute('data-verdict');
  ui.verdict.setAttribute('aria-busy', 'true');
  document.body.classList.add('stale');
  ui.download.disabled = true;
  ui.apply_repair.disabled = true;
  ui.more.disabled = true;
}

function show_busy(started) {
  clearInterval(busy_timer);
  const tick = () => {
    ui.status_line.textContent = text('busy', (performance.now() - started) / 1000);
  };
  // Short runs end before the first tick: the text does not flicker.
  busy_timer = setInterval(tick, 500);
  if (shown === null) ui.verdict.textContent = text('verdict_waiting');
}

async function analyse({ display = false } = {}) {
  clearTimeout(debounce);
  mark_stale();
  const mine = generation;
  const started = performance.now();
  show_busy(started);
  const answer = await client.analyse(current_bytes(), display);
  if (answer.cancelled || mine !== generation) return;
  clearInterval(busy_timer);
  if (answer.type === 'error') {
    shown = null;
    failure = answer;
  } else {
    failure = null;
    if (answer.text !== null) ui.input.value = answer.text;
    shown = { summary: answer.summary, dependencies: answer.dependencies, elapsed_ms: answer.elapsed_ms };
  }
  render();
}

// Shows the kept analysis; `current` when it is that of the current text
// (a language switch during a run shows the old one again, still stale).
function render(current = true) {
  if (current) {
    document.body.classList.remove('stale');
    ui.verdict.setAttribute('aria-busy', 'false');
  }
  if (failure !== null) {
    ui.verdict.className = 'verdict failed';
    ui.verdict.textContent =
      failure.reason === 'memory'
        ? text('out_of_memory')
        : failure.reason === 'start'
          ? text('start_failed')
          : text('failed', failure.message);
    ui.status_line.textContent = '';
    ui.first_lost.hidden = true;
    ui.repair_section.hidden = true;
    ui.more.hidden = true;
    ui.counts.textContent = '';
    ui.schemas.replaceChildren();
    ui.dependencies.replaceChildren();
    return;
  }
  if (shown === null) return;
  const summary = shown.summary;
  const preserving = summary.verdict === 'preserving';
  ui.verdict.className = `verdict ${preserving ? 'yes' : 'no'}`;
  ui.verdict.textContent = text(preserving ? 'verdict_preserving' : 'verdict_not_preserving');
  if (current) ui.status_line.textContent = text('analysed_in', Math.round(shown.elapsed_ms));
  render_file_note();
  const lost = summary.first_lost;
  ui.first_lost.hidden = lost === null;
  if (lost !== null) {
    ui.first_lost.textContent = `${text('first_lost')} (${text('line', lost.line)}): ${format_dependency(lost)}`;
  }

  render_schemas(ui.schemas, summary.schemas, summary.schema_count);
  ui.counts.textContent = summary.counts.total === 0 ? text('no_dependencies') : text('counts', summary.counts);
  ui.dependencies.replaceChildren(
    ...shown.dependencies.map((dependency) => render_dependency(dependency, summary.attributes)),
  );
  render_more(current);

  ui.repair_section.hidden = summary.repair.length === 0;
  render_repair(ui.repair, summary.repair);
  if (!current) return;
  ui.apply_repair.disabled = false;
  ui.download.disabled = false;
  // Set last: the analysis of the current text is shown whole.
  ui.verdict.dataset.verdict = summary.verdict;
}

function render_file_note() {
  if (source.file === null || shown === null) {
    ui.file_note.textContent = '';
    return;
  }
  const encoding = shown.summary.encoding === 'cp1250' ? 'CP1250' : 'UTF-8';
  ui.file_note.textContent = text('opened_file', source.file.name, encoding);
}

function render_more(current = true) {
  const left = shown.summary.counts.total - shown.dependencies.length;
  ui.more.hidden = left <= 0;
  ui.more.disabled = !current;
  ui.more.textContent = text('show_more', Math.min(left, page_size));
}

async function show_more() {
  const mine = generation;
  const start = shown.dependencies.length;
  ui.more.disabled = true;
  const answer = await client.page(start, page_size);
  if (mine !== generation || answer.type !== 'page') return;
  shown.dependencies.push(...answer.dependencies);
  ui.dependencies.append(
    ...answer.dependencies.map((dependency) => render_dependency(dependency, shown.summary.attributes)),
  );
  render_more();
}

async function download() {
  const crlf = document.querySelector('input[name="line-end"]:checked').value === 'crlf';
  const mine = generation;
  const answer = await client.result(crlf);
  if (mine !== generation || answer.type !== 'result') return;
  const url = URL.createObjectURL(new Blob([answer.bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = text('result_file_name');
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// The suggested sub-schemas go into the decomposition: just before the empty
// line that ends it, which is the line before the first dependency.
function apply_repair() {
  if (shown === null || shown.summary.repair.length === 0 || shown.dependencies.length === 0) return;
  const lines = ui.input.value.split('\n');
  const before = Math.max(0, shown.dependencies[0].line - 2);
  lines.splice(before, 0, ...shown.summary.repair.map((schema) => schema.join(', ')));
  ui.input.value = lines.join('\n');
  source = { file: null };
  analyse();
}

async function open_file() {
  const file = ui.file_input.files[0];
  if (file === undefined) return;
  mark_stale();
  source = { file: { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) } };
  ui.file_input.value = '';
  analyse({ display: true });
}

function edited() {
  source = { file: null };
  mark_stale();
  render_file_note();
  clearTimeout(debounce);
  debounce = setTimeout(analyse, typing_pause_ms);
}

function switch_language(chosen) {
  set_language(chosen);
  ui.language.value = language();
  if (shown !== null || failure !== null) render(ui.verdict.dataset.verdict !== undefined);
}

function start() {
  ui.input.addEventListener('input', edited);
  ui.open_file.addEventListener('click', () => ui.file_input.click());
  ui.file_input.addEventListener('change', open_file);
  ui.load_example.addEventListener('click', () => {
    ui.input.value = ui.input.defaultValue;
    source = { file: null };
    analyse();
  });
  ui.download.addEventListener('click', download);
  ui.apply_repair.addEventListener('click', apply_repair);
  ui.more.addEventListener('click', show_more);
  ui.language.addEventListener('change', () => switch_language(ui.language.value));
  switch_language(preferred_language(navigator.languages ?? [navigator.language]));
  document.getElementById('startup-notice').remove();
  analyse();
}

start();
