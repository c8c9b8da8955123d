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
import { language, preferred_language, set_language, text } from './i18n.js';
import { render_practice, start_practice } from './practice.js';
import { checks_word, proposal_content } from './proposal_view.js';
import {
  element,
  format_dependency,
  render_dependency,
  render_keys_of_r,
  render_lossless,
  render_repair,
  render_schemas,
} from './render.js';

const typing_pause_ms = 250;
const page_size = 200;
// Every input is explained after its verdict; up to this many dependencies
// with the steps of derived ones, which for large inputs are most of the
// work (minutes for a million), and beyond only on request.
const derived_steps_at_once = 20000;
// An opened file's text goes into the text area up to this many characters;
// a larger one (a browser's text area grows slow to edit far below a
// million lines) shows its beginning, read-only, and is analysed whole.
const editable_characters = 1000000;
const preview_characters = 20000;
// The example in exercise sheets' notation.
const letters_example = 'R(ABCDE)\nF = {A -> C, B -> C, C -> D, DE -> C, CE -> A}\nρ = {AD, AB, BE, CDE, AE}\n';

const $ = (id) => document.getElementById(id);
const ui = {
  input: $('input'),
  open_file: $('open-file'),
  file_input: $('file-input'),
  load_example: $('load-example'),
  file_note: $('file-note'),
  verdict: $('verdict'),
  lossless: $('lossless'),
  design: $('design'),
  status_line: $('status-line'),
  first_lost: $('first-lost'),
  download: $('download'),
  repair_section: $('repair-section'),
  repair_intro: $('repair-intro'),
  repair: $('repair'),
  lossless_repair_intro: $('lossless-repair-intro'),
  lossless_repair: $('lossless-repair'),
  repair_note: $('repair-note'),
  apply_repair: $('apply-repair'),
  proposal_section: $('proposal-section'),
  propose_3nf: $('propose-3nf'),
  propose_bcnf: $('propose-bcnf'),
  proposal: $('proposal'),
  proposal_content: $('proposal-content'),
  apply_proposal: $('apply-proposal'),
  proposal_apply_note: $('proposal-apply-note'),
  lossless_section: $('lossless-section'),
  lossless_details: $('lossless-details'),
  schemas: $('schemas'),
  keys_of_r: $('keys-of-r'),
  counts: $('counts'),
  explain: $('explain'),
  dependencies: $('dependencies'),
  more: $('more'),
  language: $('language'),
  notation: $('notation'),
  input_hint: $('input-hint'),
  notation_hint: $('notation-hint'),
  notation_switch: $('notation-switch'),
};

const client = new AnalysisClient();

// Where the analysed bytes come from: the text area as UTF-8, or an opened
// file's own bytes until the text is edited.
let source = { file: null };
// Counts runs; an answer for an older one is dropped.
let generation = 0;
// The shown analysis, or null:
//   {verdict: the worker's 'verdict' message, or an 'error' one,
//    explanation: null, 'running', or the 'explained' or 'error' message,
//    proposal: undefined, or {answer: 'running', or the worker's 'proposal'
//              or 'error' message} for the proposal asked for last}
let shown = null;
let debounce = null;
let busy_timer = null;

function current_bytes() {
  if (source.file !== null) return source.file.bytes.slice();
  return new TextEncoder().encode(ui.input.value);
}

// What is shown no longer belongs to the text: drop the verdict attribute
// and everything that acts on the analysis.
function mark_stale() {
  generation += 1;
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
  const mine = generation;
  start_busy_timer();
  if (shown === null) ui.verdict.textContent = text('verdict_waiting');
  render_notation_hint();
  const answer = await client.analyse(current_bytes(), display, letters());
  if (answer.cancelled || mine !== generation) return;
  if (answer.type === 'verdict' && answer.text !== null) show_file_text(answer.text);
  shown = { verdict: answer, explanation: null };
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
  shown.explanation = 'running';
  render_explanation(false);
  start_busy_timer();
  const answer = await client.explain(derived_steps);
  if (answer.cancelled || mine !== generation) return;
  stop_busy_timer();
  shown.explanation = answer;
  render(true);
}

// The steps of derived dependencies, left out for a large input.
async function explain_derived_steps() {
  await explain(generation, true);
}

// Shows the kept analysis; `done` when it is the finished analysis of the
// current text (a language switch during a run shows the old one again).
function render(done) {
  if (done) {
    document.body.classList.remove('stale');
    ui.verdict.setAttribute('aria-busy', 'false');
  }
  if (shown === null) return;
  const answer = shown.verdict;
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
    const explained = shown.explanation?.type === 'explained' ? Math.round(shown.explanation.elapsed_ms) : null;
    ui.status_line.textContent = text('analysed_in', Math.round(answer.elapsed_ms), explained);
  }
  render_file_note();
  const summary = shown.explanation?.type === 'explained' ? shown.explanation.summary : null;
  render_schemas(ui.schemas, answer.document.schemas, answer.document.schema_count, summary);
  render_keys_of_r(ui.keys_of_r, summary, answer.document.schema_count);
  render_explanation(done);
  render_proposal(done);
  if (!done) return;
  ui.download.disabled = false;
  ui.verdict.dataset.verdictMs = String(answer.elapsed_ms);
  if (shown.explanation?.type === 'explained') {
    ui.verdict.dataset.explanationMs = String(shown.explanation.elapsed_ms);
    ui.lossless.dataset.lossless = lossless_word(shown.explanation.summary.lossless);
    ui.design.dataset.lowestForm = shown.explanation.summary.design.lowest_form;
  }
  // Set last: the analysis of the current text is shown whole.
  ui.verdict.dataset.verdict = answer.document.verdict;
}

function render_failure(answer) {
  show_failure(
    answer.reason === 'memory'
      ? text('out_of_memory')
      : answer.reason === 'start'
        ? text('start_failed')
        : text('failed', answer.message),
  );
}

// A sheet that cannot be read: where and what, in the page's language.
function render_notation_error(error, done) {
  show_failure(text('notation_error', error.message[language()]));
  if (done) ui.verdict.dataset.notationError = `${error.line}:${error.column}`;
}

function show_failure(message) {
  ui.verdict.className = 'verdict failed';
  ui.verdict.textContent = message;
  ui.status_line.textContent = '';
  ui.lossless.hidden = true;
  ui.design.hidden = true;
  ui.lossless_section.hidden = true;
  ui.first_lost.hidden = true;
  ui.repair_section.hidden = true;
  ui.proposal_section.hidden = true;
  ui.more.hidden = true;
  ui.explain.hidden = true;
  ui.counts.textContent = '';
  ui.schemas.replaceChildren();
  ui.keys_of_r.replaceChildren();
  ui.dependencies.replaceChildren();
}

function lossless_word(lossless) {
  if (lossless.holds === null) return lossless.decided ? 'none' : 'undecided';
  return lossless.holds ? 'lossless' : 'lossy';
}

function render_explanation(done) {
  const explanation = shown.explanation;
  const count = shown.verdict.dependency_count;
  ui.first_lost.hidden = true;
  ui.repair_section.hidden = true;
  ui.lossless_section.hidden = true;
  ui.more.hidden = true;
  ui.explain.hidden = true;
  if (explanation === null || explanation === 'running') {
    ui.lossless.hidden = false;
    ui.lossless.className = 'verdict pending';
    ui.lossless.textContent = text('lossless_waiting');
    ui.design.hidden = false;
    ui.design.className = 'design pending';
    ui.design.textContent = text('design_waiting');
    ui.dependencies.replaceChildren();
    ui.counts.textContent = text('explaining', count);
    return;
  }
  if (explanation.type === 'error') {
    ui.lossless.hidden = true;
    ui.design.hidden = true;
    ui.dependencies.replaceChildren();
    ui.counts.textContent = explanation.reason === 'memory' ? text('explain_out_of_memory') : text('failed', explanation.message);
    return;
  }
  const summary = explanation.summary;
  const counts = { total: count, ...summary };
  ui.counts.textContent = count === 0 ? text('no_dependencies') : text('counts', counts);
  ui.explain.hidden = summary.derived_steps || summary.derived === 0;
  ui.explain.textContent = text('explain_steps', summary.derived);
  ui.explain.disabled = !done;
  const attributes = { count: summary.attribute_count, names: summary.attributes };
  ui.dependencies.replaceChildren(
    ...explanation.dependencies.map((dependency) => render_dependency(dependency, attributes)),
  );
  render_more(done);

  const lost = explanation.first_lost;
  ui.first_lost.hidden = lost === null;
  if (lost !== null) {
    ui.first_lost.textContent = `${text('first_lost')} (${text('line', lost.line)}): ${format_dependency(lost)}`;
  }
  render_lossless_verdict(summary.lossless);
  ui.design.hidden = false;
  ui.design.className = 'design';
  ui.design.textContent = text('design', summary.design);
  render_full_repair(explanation.repair, summary.lossless);
  // The suggested sub-schemas go into the text: not into a preview.
  ui.apply_repair.hidden = source.file?.preview === true;
  ui.apply_repair.disabled = !done;
}

function render_lossless_verdict(lossless) {
  const word = lossless_word(lossless);
  ui.lossless.hidden = false;
  ui.lossless.className = `verdict ${word === 'lossless' ? 'yes' : word === 'lossy' ? 'no' : 'pending'}`;
  ui.lossless.textContent = text(`lossless_${{ lossless: 'yes', lossy: 'no' }[word] ?? word}`);
  ui.lossless_section.hidden = false;
  render_lossless(ui.lossless_details, lossless, shown.verdict.document.schema_count);
}

// The sub-schemas that preserve the dependencies, then the one that makes
// the join lossless too, and what the core checked of both.
function render_full_repair(repair, lossless) {
  const added = lossless.repair;
  ui.repair_section.hidden = repair.length === 0 && added.length === 0;
  ui.repair_intro.hidden = repair.length === 0;
  render_repair(ui.repair, repair);
  ui.lossless_repair_intro.hidden = added.length === 0;
  ui.lossless_repair_intro.textContent = text(repair.length === 0 ? 'lossless_repair_alone' : 'lossless_repair_also');
  render_repair(ui.lossless_repair, added);
  let note = null;
  // repair_holds is null when a rule, not the chase, settles the join.
  if (lossless.repair_holds === false) note = 'repair_fails';
  else if (lossless.repair_basis === 'theorem') note = 'repair_both_hold_theorem';
  else if (added.length > 0) note = 'repair_both_hold';
  else if (lossless.holds === false) note = 'repair_lossless_too';
  ui.repair_note.hidden = note === null;
  ui.repair_note.textContent = note === null ? '' : text(note);
}

// The buttons that propose a design for the analysed text, and the
// proposal asked for last with its checks. Its attributes are set when
// `done`, as the verdict's are.
function render_proposal(done) {
  const asked = shown.proposal ?? null;
  for (const name of ['proposal', 'checks', 'lost']) delete ui.proposal.dataset[name];
  ui.proposal_section.hidden = false;
  ui.propose_3nf.disabled = !done;
  ui.propose_bcnf.disabled = !done;
  ui.proposal.hidden = asked === null;
  ui.apply_proposal.hidden = true;
  ui.proposal_apply_note.hidden = true;
  if (asked === null) return;
  ui.proposal.setAttribute('aria-busy', String(asked.answer === 'running'));
  if (asked.answer === 'running') {
    ui.proposal_content.replaceChildren(element('p', { class: 'hint' }, text('proposing')));
    return;
  }
  if (asked.answer.type === 'error') {
    const why = asked.answer.reason === 'memory' ? text('propose_out_of_memory') : text('failed', asked.answer.message);
    ui.proposal_content.replaceChildren(element('p', { class: 'hint' }, why));
    return;
  }
  const proposal = asked.answer.proposal;
  if (proposal.nothing_to_propose) {
    ui.proposal_content.replaceChildren(element('p', {}, text('proposal_nothing')));
  } else {
    ui.proposal_content.replaceChildren(...proposal_content(proposal));
    // The proposal goes into the text: not into a preview.
    ui.apply_proposal.hidden = source.file?.preview === true;
    ui.proposal_apply_note.hidden = ui.apply_proposal.hidden;
    ui.apply_proposal.disabled = !done;
  }
  if (!done) return;
  ui.proposal.dataset.proposal = proposal.proposal;
  ui.proposal.dataset.checks = proposal.nothing_to_propose ? 'nothing' : checks_word(proposal);
  ui.proposal.dataset.lost = String(proposal.nothing_to_propose ? 0 : proposal.lost_count);
}

// Asks the worker for a design of the analysed text; a later request, or a
// new text, replaces it.
async function propose(bcnf) {
  if (shown?.verdict.type !== 'verdict') return;
  const mine = generation;
  const asked = { answer: 'running' };
  shown.proposal = asked;
  render_proposal(true);
  const answer = await client.propose(bcnf);
  if (answer.cancelled || mine !== generation || shown.proposal !== asked) return;
  asked.answer = answer;
  render_proposal(true);
}

// The proposal, dependency lines kept, replaces the text, which is analysed
// anew.
function apply_proposal() {
  const answer = shown?.proposal?.answer;
  if (answer?.type !== 'proposal' || answer.proposal.nothing_to_propose) return;
  ui.notation.value = 'standard';
  render_input_hint();
  ui.input.value = answer.proposal.text;
  source = { file: null };
  analyse();
}

function show_file_text(file_text) {
  const whole = file_text.length <= editable_characters;
  source.file.preview = !whole;
  ui.input.readOnly = !whole;
  ui.input.value = whole ? file_text : `${file_text.slice(0, file_text.lastIndexOf('\n', preview_characters) + 1)}…\n`;
}

function render_file_note() {
  if (source.file === null || shown === null || shown.verdict.type !== 'verdict') {
    ui.file_note.textContent = '';
    return;
  }
  const encoding = shown.verdict.document.encoding === 'cp1250' ? 'CP1250' : 'UTF-8';
  ui.file_note.textContent = text(source.file.preview ? 'opened_large_file' : 'opened_file', source.file.name, encoding);
}

function render_more(done) {
  const left = shown.verdict.dependency_count - shown.explanation.dependencies.length;
  ui.more.hidden = left <= 0;
  ui.more.disabled = !done;
  ui.more.textContent = text('show_more', Math.min(left, page_size));
}

async function show_more() {
  const mine = generation;
  const explanation = shown.explanation;
  ui.more.disabled = true;
  const answer = await client.page(explanation.dependencies.length, page_size);
  if (mine !== generation || answer.type !== 'page') return;
  explanation.dependencies.push(...answer.dependencies);
  const attributes = { count: explanation.summary.attribute_count, names: explanation.summary.attributes };
  ui.dependencies.append(...answer.dependencies.map((dependency) => render_dependency(dependency, attributes)));
  render_more(true);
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

// The suggested sub-schemas, those that preserve the dependencies and then
// the one that makes the join lossless, go into the decomposition: just
// before the empty line that ends it, which is the line before the first
// dependency; with no dependency, the first empty line or the end.
function apply_repair() {
  const explanation = shown?.explanation;
  if (explanation?.type !== 'explained') return;
  const added = [...explanation.repair, ...explanation.summary.lossless.repair];
  if (added.length === 0) return;
  // A sheet goes over to the standard text it was read as, where the
  // decomposition ends at the first empty line.
  const sheet = letters() ? shown.verdict.document.standard_text : null;
  if (sheet !== null) {
    ui.notation.value = 'standard';
    render_input_hint();
  }
  const lines = (sheet ?? ui.input.value).split('\n');
  let at = lines.indexOf('');
  if (at === -1) at = lines.length;
  if (sheet === null && explanation.dependencies.length > 0) at = Math.max(0, explanation.dependencies[0].line - 2);
  lines.splice(at, 0, ...added.map((schema) => schema.join(', ')));
  ui.input.value = lines.join('\n');
  source = { file: null };
  analyse();
}

async function open_file() {
  const file = ui.file_input.files[0];
  if (file === undefined) return;
  mark_stale();
  source = { file: { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), preview: false } };
  ui.file_input.value = '';
  analyse({ display: true });
}

function letters() {
  return ui.notation.value === 'letters';
}

// Whether `value` looks like an exercise sheet: an arrow →, a named set in
// braces (ρ = {...}), or a dependency whose sides are runs of capital
// letters (with digits) without commas, one of them two letters or more.
function looks_like_sheet(value) {
  if (value.includes('→')) return true;
  const run = /^(?:\s*[A-Z]\d*)+\s*$/;
  const letters_in = (side) => (side.match(/[A-Z]/g) ?? []).length;
  for (const line of value.split('\n')) {
    if (/^\s*[^\s,=]+\s*=\s*\{/.test(line)) return true;
    const arrow = line.indexOf('->');
    if (arrow === -1) continue;
    const [lhs, rhs] = [line.slice(0, arrow), line.slice(arrow + 2)];
    if (run.test(lhs) && run.test(rhs) && Math.max(letters_in(lhs), letters_in(rhs)) >= 2) return true;
  }
  return false;
}

function render_notation_hint() {
  ui.notation_hint.hidden = letters() || !looks_like_sheet(ui.input.value);
}

function render_input_hint() {
  ui.input_hint.dataset.i18n = letters() ? 'input_hint_letters' : 'input_hint';
  ui.input_hint.textContent = text(ui.input_hint.dataset.i18n);
}

function switch_notation(chosen) {
  ui.notation.value = chosen;
  render_input_hint();
  render_notation_hint();
  analyse();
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
    source = { file: null };
    analyse();
  });
  ui.download.addEventListener('click', download);
  ui.apply_repair.addEventListener('click', apply_repair);
  ui.propose_3nf.addEventListener('click', () => propose(false));
  ui.propose_bcnf.addEventListener('click', () => propose(true));
  ui.apply_proposal.addEventListener('click', apply_proposal);
  ui.more.addEventListener('click', show_more);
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
