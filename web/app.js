// The page: the text area and the file it may come from, the analysis in a
// worker as the user types, the verdict and its explanation shown, the
// lossless join beside it, the keys and normal forms of the design, a 3NF
// or BCNF design proposed on request, the result file downloaded.
//
// For tests and tools: #verdict carries data-verdict="preserving" or
// "not preserving" exactly while what the page shows is the finished
// analysis of the current text, and then data-verdict-ms (the worker's time
// for the verdict) and, once explained, data-explanation-ms. #lossless
// carries data-lossless="lossless", "lossy", "undecided" (the work budget
// ran out first) or "none" (no sub-schema, no
// join to test) exactly while that finished analysis is shown and its
// explanation did not fail. #design carries data-lowest-form="BCNF", "3NF",
// "2NF" or "1NF" (the lowest normal form among the sub-schemas, BCNF with
// none) under the same condition. #proposal carries data-proposal="3NF" or
// "BCNF" exactly while it shows a finished proposal for that analysis, with
// data-checks, the checks run on the proposal in a word each
// ("preserving" or "not-preserving", "lossless" or "lossy", the lowest form;
// "nothing" when no sub-schema names anything), and data-lost, the number
// of the input's dependencies it loses.
//
// select#notation chooses how the text is read: "standard", or "letters",
// exercise sheets' notation. A sheet that cannot be read shows its error in
// #verdict, which then carries data-notation-error="LINE:COLUMN" instead of
// data-verdict. #notation-hint shows while the standard notation is chosen
// and the text looks like a sheet.

import { AnalysisClient } from './analysis_client.js';
import {
  render_explanation,
  render_failure,
  render_file_note,
  render_notation_error,
  lossless_word,
  show_more,
} from './explanation_view.js';
import { language, preferred_language, set_language, text } from './i18n.js';
import {
  apply_repair,
  download,
  render_input_hint,
  render_notation_hint,
  show_file_text,
} from './input_panel.js';
import { letters, state, ui } from './page_state.js';
import { render_practice, start_practice } from './practice.js';
import { apply_proposal, propose, render_proposal } from './proposal_panel.js';
import { render_keys_of_r, render_schemas } from './render.js';

const typing_pause_ms = 250;
// Every input is explained after its verdict; up to this many dependencies
// with the steps of derived ones, which for large inputs are most of the
// work (minutes for a million), and beyond only on request.
const derived_steps_at_once = 20000;
// The example in exercise sheets' notation.
const letters_example = 'R(ABCDE)\nF = {A -> C, B -> C, C -> D, DE -> C, CE -> A}\nρ = {AD, AB, BE, CDE, AE}\n';

const client = new AnalysisClient();

let debounce = null;
let busy_timer = null;

function current_bytes() {
  if (state.source.file !== null) return state.source.file.bytes.slice();
  return new TextEncoder().encode(ui.input.value);
}

// What is shown no longer belongs to the text: drop the verdict attribute
// and everything that acts on the analysis.
function mark_stale() {
  state.generation += 1;
  for (const name of ['verdict', 'verdictMs', 'explanationMs', 'notationError']) delete ui.verdict.dataset[name];
  delete ui.lossless.dataset.lossless;
  delete ui.design.dataset.lowestForm;
  for (const name of ['proposal', 'checks', 'lost']) delete ui.proposal.dataset[name];
  ui.verdict.setAttribute('aria-busy', 'true');
  document.body.classList.add('stale');
  ui.download.disabled = true;
  ui.apply_repair.disabled = true;
  ui.propose_3nf.disabled = true;
  ui.propose_bcnf.disabled = true;
  ui.apply_proposal.disabled = true;
  ui.more.disabled = true;
  ui.explain.disabled = true;
}

function start_busy_timer() {
  clearInterval(busy_timer);
  const started = performance.now();
  // Short runs end before the first tick: the text does not flicker.
  busy_timer = setInterval(() => {
    ui.status_line.textContent = text('busy', (performance.now() - started) / 1000);
  }, 500);
}

function stop_busy_timer() {
  clearInterval(busy_timer);
  busy_timer = null;
}

async function analyse({ display = false } = {}) {
  clearTimeout(debounce);
  mark_stale();
  const mine = state.generation;
  start_busy_timer();
  if (state.shown === null) ui.verdict.textContent = text('verdict_waiting');
  render_notation_hint();
  const answer = await client.analyse(current_bytes(), display, letters());
  if (answer.cancelled || mine !== state.generation) return;
  if (answer.type === 'verdict' && answer.text !== null) show_file_text(answer.text);
  state.shown = { verdict: answer, explanation: null };
  if (answer.type === 'verdict' && answer.document.notation_error) {
    stop_busy_timer();
    render(true);
  } else if (answer.type === 'verdict') {
    render(false);
    await explain(mine, answer.dependency_count <= derived_steps_at_once);
  } else {
    stop_busy_timer();
    render(true);
  }
}

async function explain(mine, derived_steps) {
  // Not finished while it runs, even when the verdict already shows.
  delete ui.verdict.dataset.verdict;
  delete ui.verdict.dataset.explanationMs;
  delete ui.lossless.dataset.lossless;
  delete ui.design.dataset.lowestForm;
  state.shown.explanation = 'running';
  render_explanation(false);
  start_busy_timer();
  const answer = await client.explain(derived_steps);
  if (answer.cancelled || mine !== state.generation) return;
  stop_busy_timer();
  state.shown.explanation = answer;
  render(true);
}

// The steps of derived dependencies, left out for a large input.
async function explain_derived_steps() {
  await explain(state.generation, true);
}

// Shows the kept analysis; `done` when it is the finished analysis of the
// current text (a language switch during a run shows the old one again).
function render(done) {
  if (done) {
    document.body.classList.remove('stale');
    ui.verdict.setAttribute('aria-busy', 'false');
  }
  if (state.shown === null) return;
  const answer = state.shown.verdict;
  if (answer.type === 'error') {
    render_failure(answer);
    return;
  }
  if (answer.document.notation_error) {
    render_notation_error(answer.document.notation_error, done);
    return;
  }
  const preserving = answer.document.verdict === 'preserving';
  ui.verdict.className = `verdict ${preserving ? 'yes' : 'no'}`;
  ui.verdict.textContent = text(preserving ? 'verdict_preserving' : 'verdict_not_preserving');
  if (done) {
    const explained = state.shown.explanation?.type === 'explained' ? Math.round(state.shown.explanation.elapsed_ms) : null;
    ui.status_line.textContent = text('analysed_in', Math.round(answer.elapsed_ms), explained);
  }
  render_file_note();
  const summary = state.shown.explanation?.type === 'explained' ? state.shown.explanation.summary : null;
  render_schemas(ui.schemas, answer.document.schemas, answer.document.schema_count, summary);
  render_keys_of_r(ui.keys_of_r, summary, answer.document.schema_count);
  render_explanation(done);
  render_proposal(done);
  if (!done) return;
  ui.download.disabled = false;
  ui.verdict.dataset.verdictMs = String(answer.elapsed_ms);
  if (state.shown.explanation?.type === 'explained') {
    ui.verdict.dataset.explanationMs = String(state.shown.explanation.elapsed_ms);
    ui.lossless.dataset.lossless = lossless_word(state.shown.explanation.summary.lossless);
    ui.design.dataset.lowestForm = state.shown.explanation.summary.design.lowest_form;
  }
  // Set last: the analysis of the current text is shown whole.
  ui.verdict.dataset.verdict = answer.document.verdict;
}

async function open_file() {
  const file = ui.file_input.files[0];
  if (file === undefined) return;
  mark_stale();
  state.source = { file: { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), preview: false } };
  ui.file_input.value = '';
  analyse({ display: true });
}

function switch_notation(chosen) {
  ui.notation.value = chosen;
  render_input_hint();
  render_notation_hint();
  analyse();
}

function edited() {
  state.source = { file: null };
  mark_stale();
  render_file_note();
  clearTimeout(debounce);
  debounce = setTimeout(analyse, typing_pause_ms);
}

function switch_language(chosen) {
  set_language(chosen);
  ui.language.value = language();
  render(ui.verdict.dataset.verdict !== undefined || ui.verdict.dataset.notationError !== undefined);
  render_practice();
}

function start() {
  ui.input.addEventListener('input', edited);
  ui.open_file.addEventListener('click', () => ui.file_input.click());
  ui.file_input.addEventListener('change', open_file);
  ui.load_example.addEventListener('click', () => {
    ui.input.readOnly = false;
    ui.input.value = letters() ? letters_example : ui.input.defaultValue;
    state.source = { file: null };
    analyse();
  });
  ui.download.addEventListener('click', () => download(client));
  ui.apply_repair.addEventListener('click', () => apply_repair(analyse));
  ui.propose_3nf.addEventListener('click', () => propose(client, false));
  ui.propose_bcnf.addEventListener('click', () => propose(client, true));
  ui.apply_proposal.addEventListener('click', () => apply_proposal(analyse));
  ui.more.addEventListener('click', () => show_more(client));
  ui.explain.addEventListener('click', explain_derived_steps);
  ui.language.addEventListener('change', () => switch_language(ui.language.value));
  ui.notation.addEventListener('change', () => switch_notation(ui.notation.value));
  ui.notation_switch.addEventListener('click', () => switch_notation('letters'));
  start_practice();
  switch_language(preferred_language(navigator.languages ?? [navigator.language]));
  document.getElementById('startup-notice').remove();
  analyse();
}

start();
