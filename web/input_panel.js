// The text and where it comes from: an opened file's text or its preview,
// the hints on the notation, the suggested sub-schemas put into the text and
// the result file downloaded.
import { text } from './i18n.js';
import { editable_characters, letters, preview_characters, state, ui } from './page_state.js';

export function show_file_text(file_text) {
  const whole = file_text.length <= editable_characters;
  state.source.file.preview = !whole;
  ui.input.readOnly = !whole;
  ui.input.value = whole ? file_text : `${file_text.slice(0, file_text.lastIndexOf('\n', preview_characters) + 1)}…\n`;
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

export function render_notation_hint() {
  ui.notation_hint.hidden = letters() || !looks_like_sheet(ui.input.value);
}

export function render_input_hint() {
  ui.input_hint.dataset.i18n = letters() ? 'input_hint_letters' : 'input_hint';
  ui.input_hint.textContent = text(ui.input_hint.dataset.i18n);
}

// The suggested sub-schemas, those that preserve the dependencies and then
// the one that makes the join lossless, go into the decomposition: just
// before the empty line that ends it, which is the line before the first
// dependency; with no dependency, the first empty line or the end.
export function apply_repair(reanalyse) {
  const explanation = state.shown?.explanation;
  if (explanation?.type !== 'explained') return;
  const added = [...explanation.repair, ...explanation.summary.lossless.repair];
  if (added.length === 0) return;
  // A sheet goes over to the standard text it was read as, where the
  // decomposition ends at the first empty line.
  const sheet = letters() ? state.shown.verdict.document.standard_text : null;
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
  state.source = { file: null };
  reanalyse();
}

export async function download(client) {
  const crlf = document.querySelector('input[name="line-end"]:checked').value === 'crlf';
  const mine = state.generation;
  const answer = await client.result(crlf);
  if (mine !== state.generation || answer.type !== 'result') return;
  const url = URL.createObjectURL(new Blob([answer.bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = text('result_file_name');
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
