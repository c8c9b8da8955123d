// The analysis shown: a failure, a sheet's error, or the explanation with
// its counts, its pages of dependencies, the first lost one, the lossless
// join, the design's forms and the repairs; and the note of an opened file.
import { language, text } from './i18n.js';
import { format_dependency, render_dependency, render_lossless, render_repair } from './render.js';
import { page_size, state, ui } from './page_state.js';

export function render_failure(answer) {
  show_failure(
    answer.reason === 'memory'
      ? text('out_of_memory')
      : answer.reason === 'start'
        ? text('start_failed')
        : text('failed', answer.message),
  );
}

// A sheet that cannot be read: where and what, in the page's language.
export function render_notation_error(error, done) {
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

export function lossless_word(lossless) {
  if (lossless.holds === null) return lossless.decided ? 'none' : 'undecided';
  return lossless.holds ? 'lossless' : 'lossy';
}

export function render_explanation(done) {
  const explanation = state.shown.explanation;
  const count = state.shown.verdict.dependency_count;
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
  ui.apply_repair.hidden = state.source.file?.preview === true;
  ui.apply_repair.disabled = !done;
}

function render_lossless_verdict(lossless) {
  const word = lossless_word(lossless);
  ui.lossless.hidden = false;
  ui.lossless.className = `verdict ${word === 'lossless' ? 'yes' : word === 'lossy' ? 'no' : 'pending'}`;
  ui.lossless.textContent = text(`lossless_${{ lossless: 'yes', lossy: 'no' }[word] ?? word}`);
  ui.lossless_section.hidden = false;
  render_lossless(ui.lossless_details, lossless, state.shown.verdict.document.schema_count);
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

export function render_file_note() {
  if (state.source.file === null || state.shown === null || state.shown.verdict.type !== 'verdict') {
    ui.file_note.textContent = '';
    return;
  }
  const encoding = state.shown.verdict.document.encoding === 'cp1250' ? 'CP1250' : 'UTF-8';
  ui.file_note.textContent = text(state.source.file.preview ? 'opened_large_file' : 'opened_file', state.source.file.name, encoding);
}

export function render_more(done) {
  const left = state.shown.verdict.dependency_count - state.shown.explanation.dependencies.length;
  ui.more.hidden = left <= 0;
  ui.more.disabled = !done;
  ui.more.textContent = text('show_more', Math.min(left, page_size));
}

export async function show_more(client) {
  const mine = state.generation;
  const explanation = state.shown.explanation;
  ui.more.disabled = true;
  const answer = await client.page(explanation.dependencies.length, page_size);
  if (mine !== state.generation || answer.type !== 'page') return;
  explanation.dependencies.push(...answer.dependencies);
  const attributes = { count: explanation.summary.attribute_count, names: explanation.summary.attributes };
  ui.dependencies.append(...answer.dependencies.map((dependency) => render_dependency(dependency, attributes)));
  render_more(true);
}
