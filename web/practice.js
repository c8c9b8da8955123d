// The practice panel: an exercise for a seed and a level from the core's
// generator (web/practice.h, the generator of fdpreserve-exercise), the
// student's answers, and on "Check" each answer marked with its reason on
// request; "Show the solution" shows the answers and the whole analysis.
//
// The page holds the questions alone: the core draws the exercise anew from
// the seed and the level for every check, in a worker of its own, and only
// then sends the answers and the analysis.
//
// For tests and tools: #practice carries data-seed and data-level while it
// shows the exercise of that seed and level, and data-score="K/N" while it
// shows the check of the answers as they stand. Each answer element carries
// data-question ("preserving", "lost", "lossless", "keys", "form-I") and,
// once checked, data-verdict="right" or "wrong"; a wrong answer's reason is
// in the .reason element beside it (a <details>, opened on request).

import { AnalysisClient } from './analysis_client.js';
import { language, text } from './i18n.js';
import { forms, highest_form } from './kinds.js';
import {
  element,
  format_dependency,
  format_names,
  next_form,
  render_dependency,
  render_keys_of_r,
  render_lossless,
  render_schemas,
  schema_label,
  violation_reason,
} from './render.js';

const $ = (id) => document.getElementById(id);
let ui = null;

const client = new AnalysisClient();
// The exercise shown (the core's 'exercise' document), or null.
let current = null;
// The check shown with its marks, and the document the solution shows.
let checked = null;
let solution = null;
// Whether the seed field was edited since the exercise was drawn: then "New
// exercise" takes it, else a fresh one.
let seed_edited = false;
// Counts requests; an answer for an older one is dropped.
let generation = 0;

// A dependency as the sheet writes it, AB → C, when every name is a letter
// with digits after it; else as the analysis writes it.
function sheet_dependency(dependency) {
  const names = [...dependency.lhs, ...dependency.rhs];
  if (!names.every((name) => /^[A-Za-z]\d*$/.test(name))) return format_dependency(dependency);
  return `${dependency.lhs.join('')} → ${dependency.rhs.join('')}`;
}

function random_seed() {
  const draw = new Uint32Array(1);
  crypto.getRandomValues(draw);
  return String(1 + (draw[0] % 999999));
}

function set_status(message) {
  ui.status.textContent = message;
}

function failure_text(answer) {
  if (answer.type === 'error') return text('practice_failed', answer.message ?? answer.reason);
  return null;
}

async function draw(seed, level) {
  const mine = ++generation;
  for (const name of ['seed', 'level', 'score']) delete ui.practice.dataset[name];
  set_status(text('practice_drawing'));
  const answer = await client.exercise(seed, level);
  if (mine !== generation || answer.cancelled) return;
  const failed = failure_text(answer);
  if (failed !== null) {
    set_status(failed);
    return;
  }
  const exercise = answer.exercise;
  if (exercise.error) {
    set_status(exercise.error === 'unmet' ? text('practice_unmet', exercise.unmet) : text('practice_bad_seed'));
    return;
  }
  current = exercise;
  checked = null;
  solution = null;
  seed_edited = false;
  ui.seed.value = exercise.seed;
  ui.level.value = exercise.level;
  set_status('');
  render_exercise();
  ui.practice.dataset.seed = exercise.seed;
  ui.practice.dataset.level = exercise.level;
}

function new_exercise() {
  const typed = ui.seed.value.trim();
  draw(seed_edited && typed !== '' ? typed : random_seed(), ui.level.value);
}

// ---- the questions ----

function mark_slot() {
  return [element('span', { class: 'mark', 'aria-live': 'polite' }), element('div', { class: 'reason-slot' })];
}

function yes_no(question, legend) {
  const fieldset = element(
    'fieldset',
    { class: 'question', 'data-for': question },
    element('legend', { 'data-i18n': legend }, text(legend)),
  );
  const choices = element('span', { class: 'choices' });
  for (const value of ['yes', 'no']) {
    const input = element('input', { type: 'radio', name: `practice-${question}`, value, 'data-question': question });
    choices.append(element('label', {}, input, ' ', element('span', { 'data-i18n': value }, text(value))));
  }
  fieldset.append(choices, ...mark_slot());
  return fieldset;
}

function lost_question() {
  const list = element('ol', { class: 'lost-list' });
  current.dependencies.forEach((dependency, index) => {
    const input = element('input', { type: 'checkbox', value: String(index + 1), 'data-question': 'lost' });
    list.append(
      element(
        'li',
        { 'data-for': `lost-${index + 1}` },
        element('label', {}, input, ' ', element('code', {}, sheet_dependency(dependency))),
        ...mark_slot(),
      ),
    );
  });
  return element(
    'fieldset',
    { class: 'question', 'data-for': 'lost' },
    element('legend', { 'data-i18n': 'q_lost' }, text('q_lost')),
    list,
  );
}

function keys_question() {
  return element(
    'div',
    { class: 'question', 'data-for': 'keys' },
    element('label', { for: 'practice-keys', 'data-i18n': 'q_keys' }, text('q_keys')),
    element('input', {
      id: 'practice-keys',
      type: 'text',
      autocomplete: 'off',
      autocapitalize: 'characters',
      spellcheck: 'false',
      'data-question': 'keys',
      'aria-describedby': 'practice-keys-hint',
    }),
    element('p', { id: 'practice-keys-hint', class: 'hint', 'data-i18n': 'q_keys_hint' }, text('q_keys_hint')),
    ...mark_slot(),
  );
}

function form_question(names, number) {
  const id = `practice-form-${number}`;
  const select = element(
    'select',
    { id, 'data-question': `form-${number}` },
    element('option', { value: '', 'data-i18n': 'q_choose' }, text('q_choose')),
    ...forms.map((form) => element('option', { value: form }, form)),
  );
  return element(
    'div',
    { class: 'question', 'data-for': `form-${number}` },
    element(
      'label',
      { for: id, class: 'form-question', 'data-schema': `${schema_label(number)} = {${format_names(names)}}` },
      text('q_form', `${schema_label(number)} = {${format_names(names)}}`),
    ),
    ' ',
    select,
    ...mark_slot(),
  );
}

function render_exercise() {
  ui.exercise.hidden = false;
  ui.text.textContent = current.text;
  ui.command.textContent = `fdpreserve-exercise --seed ${current.seed} ${current.arguments} OUTDIR`;
  ui.command_label.textContent = text('practice_same');
  ui.questions.replaceChildren(
    yes_no('preserving', 'q_preserving'),
    lost_question(),
    yes_no('lossless', 'q_lossless'),
    keys_question(),
    ...current.schemas.map((names, index) => form_question(names, index + 1)),
  );
  render_checked();
  render_solution();
}

function answers() {
  const chosen = (question) => ui.questions.querySelector(`[data-question="${question}"]:checked`)?.value ?? '';
  return {
    preserving: chosen('preserving'),
    lost: [...ui.questions.querySelectorAll('[data-question="lost"]:checked')].map((input) => input.value).join(','),
    lossless: chosen('lossless'),
    keys: ui.questions.querySelector('[data-question="keys"]').value,
    forms: current.schemas
      .map((_, index) => ui.questions.querySelector(`[data-question="form-${index + 1}"]`).value)
      .join(','),
  };
}

// Asks the core to check the answers as they stand; resolves to the check,
// or null when it failed or was overtaken.
async function ask_check() {
  const mine = ++generation;
  set_status(text('practice_checking'));
  const answer = await client.check(current.seed, current.level, answers());
  if (mine !== generation || answer.cancelled) return null;
  const failed = failure_text(answer) ?? (answer.checked.error ? text('practice_bad_seed') : null);
  set_status(failed ?? '');
  return failed === null ? answer.checked : null;
}

async function check() {
  if (current === null) return;
  const result = await ask_check();
  if (result === null) return;
  checked = result;
  render_checked();
}

async function show_solution() {
  if (current === null) return;
  const result = await ask_check();
  if (result === null) return;
  solution = result;
  render_solution();
}

// An answer changed: the marks no longer belong to it.
function answers_changed() {
  if (checked === null) return;
  checked = null;
  render_checked();
}

// ---- marks and reasons ----

function attributes_of(doc) {
  return { count: doc.summary.attribute_count, names: doc.summary.attributes };
}

function dependency_item(doc, index) {
  return render_dependency(doc.dependencies[index], attributes_of(doc), `${index + 1}.`);
}

function key_text(names) {
  return `{${format_names(names)}}`;
}

function keys_text(keys) {
  return keys.map(key_text).join(', ');
}

function preserving_reason(doc) {
  const lost = doc.lost.findIndex((entry) => entry.answer);
  if (lost === -1) {
    return [
      element('p', {}, text('reason_preserving')),
      element('ol', { class: 'dependency-list' }, ...doc.dependencies.map((_, i) => dependency_item(doc, i))),
    ];
  }
  const dependency = doc.dependencies[lost];
  return [
    element('p', {}, text('reason_not_preserving', sheet_dependency(dependency))),
    element('ol', { class: 'dependency-list' }, dependency_item(doc, lost)),
  ];
}

function lost_reason(doc, index) {
  const dependency = doc.dependencies[index];
  const key = doc.lost[index].answer ? 'reason_lost' : 'reason_not_lost';
  return [
    element('p', {}, text(key, sheet_dependency(dependency))),
    element('ol', { class: 'dependency-list' }, dependency_item(doc, index)),
  ];
}

function lossless_reason(doc) {
  const container = element('div', { class: 'lossless-details' });
  render_lossless(container, doc.summary.lossless, current.schemas.length);
  return [element('p', {}, text(doc.lossless.answer === 'yes' ? 'reason_lossless' : 'reason_lossy')), container];
}

function keys_reason(doc, given) {
  const keys = doc.keys;
  const lines = [];
  if (keys.error !== null) lines.push(text('reason_key_unreadable', keys.error[language()]));
  else if (given.trim() === '') lines.push(text('unanswered'));
  if (keys.unknown.length > 0) lines.push(text('reason_key_unknown', format_names(keys.unknown)));
  for (const entry of keys.not_superkey) {
    lines.push(text('reason_key_not_superkey', key_text(entry.given), key_text(entry.closure)));
  }
  for (const entry of keys.not_minimal) lines.push(text('reason_key_not_minimal', key_text(entry.given), key_text(entry.key)));
  for (const key of keys.missing) lines.push(text('reason_key_missing', key_text(key)));
  return [
    element('ul', {}, ...lines.map((line) => element('li', {}, line))),
    element('p', {}, text('reason_keys', keys_text(keys.answer))),
  ];
}

function form_reason(doc, index) {
  const entry = doc.summary.forms.schemas.find((schema) => schema.schema === index + 1);
  const form = doc.forms[index].answer;
  const parts = [element('p', {}, text('reason_form', schema_label(index + 1), form))];
  if (entry !== undefined) parts.push(element('p', {}, text('reason_form_keys', keys_text(entry.keys))));
  if (entry?.violation) {
    const violation = entry.violation;
    const broken = next_form(form);
    const rhs = violation.rhs[0];
    const why = violation_reason(broken, violation, rhs);
    parts.push(
      element('p', {}, text('why_intro', broken)),
      element('p', { class: 'violation' }, element('code', {}, `${format_names(violation.lhs)} → ${rhs}`), `: ${why}`),
    );
  } else if (form === highest_form) {
    parts.push(element('p', {}, text('reason_form_bcnf')));
  }
  return parts;
}

// Marks one answer: its elements' data-verdict, the mark beside it, and for
// a wrong one its reason, closed until asked for.
function mark(slot_owner, inputs, verdict, reason) {
  for (const input of inputs) input.dataset.verdict = verdict;
  slot_owner.dataset.verdict = verdict;
  const mark_element = slot_owner.querySelector(':scope > .mark');
  mark_element.textContent = verdict === 'right' ? '✓' : '✗';
  mark_element.title = text(verdict === 'right' ? 'mark_right' : 'mark_wrong');
  mark_element.setAttribute('aria-label', mark_element.title);
  const slot = slot_owner.querySelector(':scope > .reason-slot');
  if (verdict === 'right') {
    slot.replaceChildren();
    return;
  }
  slot.replaceChildren(
    element('details', { class: 'reason' }, element('summary', {}, text('why')), element('div', {}, ...reason())),
  );
}

function clear_marks() {
  for (const node of ui.questions.querySelectorAll('[data-verdict]')) delete node.dataset.verdict;
  for (const node of ui.questions.querySelectorAll('.mark')) {
    node.textContent = '';
    node.removeAttribute('title');
    node.removeAttribute('aria-label');
  }
  for (const node of ui.questions.querySelectorAll('.reason-slot')) node.replaceChildren();
  delete ui.practice.dataset.score;
  ui.score.textContent = '';
}

function render_checked() {
  clear_marks();
  if (checked === null) return;
  const doc = checked;
  const inputs = (question) => ui.questions.querySelectorAll(`[data-question="${question}"]`);
  const owner = (name) => ui.questions.querySelector(`[data-for="${name}"]`);
  mark(owner('preserving'), inputs('preserving'), doc.preserving.verdict, () => preserving_reason(doc));
  doc.lost.forEach((entry, index) => {
    const input = ui.questions.querySelector(`[data-question="lost"][value="${index + 1}"]`);
    mark(owner(`lost-${index + 1}`), [input], entry.verdict, () => lost_reason(doc, index));
  });
  mark(owner('lossless'), inputs('lossless'), doc.lossless.verdict, () => lossless_reason(doc));
  const given = ui.questions.querySelector('[data-question="keys"]').value;
  mark(owner('keys'), inputs('keys'), doc.keys.verdict, () => keys_reason(doc, given));
  doc.forms.forEach((entry, index) => {
    const name = `form-${index + 1}`;
    mark(owner(name), inputs(name), entry.verdict, () => form_reason(doc, index));
  });
  ui.score.textContent = text('score', doc.right, doc.total);
  ui.practice.dataset.score = `${doc.right}/${doc.total}`;
}

// ---- the solution ----

function render_solution() {
  ui.solution.hidden = solution === null;
  if (solution === null) {
    ui.solution_content.replaceChildren();
    return;
  }
  const doc = solution;
  const yes_no_text = (answer) => text(answer === 'yes' ? 'yes' : 'no');
  const lost = doc.lost.flatMap((entry, index) =>
    entry.answer ? [sheet_dependency(doc.dependencies[index])] : [],
  );
  const answers_list = element(
    'dl',
    { class: 'solution-answers' },
    element('dt', {}, text('q_preserving')),
    element('dd', {}, yes_no_text(doc.preserving.answer)),
    element('dt', {}, text('q_lost')),
    element('dd', {}, lost.length === 0 ? text('solution_lost_none') : lost.join('; ')),
    element('dt', {}, text('q_lossless')),
    element('dd', {}, yes_no_text(doc.lossless.answer)),
    element('dt', {}, text('q_keys')),
    element('dd', {}, keys_text(doc.keys.answer)),
    ...doc.forms.flatMap((entry, index) => [
      element('dt', {}, text('q_form', schema_label(index + 1))),
      element('dd', {}, entry.answer),
    ]),
  );
  const keys = element('div', {});
  render_keys_of_r(keys, doc.summary, current.schemas.length);
  const schemas = element('ol', { class: 'schema-list' });
  render_schemas(schemas, current.schemas, current.schemas.length, doc.summary);
  const lossless = element('div', {});
  render_lossless(lossless, doc.summary.lossless, current.schemas.length);
  ui.solution_content.replaceChildren(
    element('h4', {}, text('solution_answers')),
    answers_list,
    element('h4', {}, text('dependencies_heading')),
    element(
      'ol',
      { class: 'dependency-list' },
      ...doc.dependencies.map((_, index) => dependency_item(doc, index)),
    ),
    element('h4', {}, text('lossless_heading')),
    lossless,
    element('h4', {}, text('schemas_heading')),
    keys,
    schemas,
  );
}

// The language changed: what the core's documents show is written anew.
export function render_practice() {
  if (ui === null || current === null) return;
  ui.command_label.textContent = text('practice_same');
  for (const label of ui.questions.querySelectorAll('label.form-question')) {
    label.textContent = text('q_form', label.dataset.schema);
  }
  const open = [...ui.questions.querySelectorAll('details.reason')].map((details) => details.open);
  render_checked();
  [...ui.questions.querySelectorAll('details.reason')].forEach((details, index) => {
    details.open = open[index] ?? false;
  });
  render_solution();
}

export function start_practice() {
  ui = {
    practice: $('practice'),
    level: $('practice-level'),
    seed: $('practice-seed'),
    new_exercise: $('practice-new'),
    status: $('practice-status'),
    exercise: $('practice-exercise'),
    command: $('practice-command'),
    command_label: $('practice-command-label'),
    text: $('practice-text'),
    questions: $('practice-questions'),
    check: $('practice-check'),
    show_solution: $('practice-show-solution'),
    score: $('practice-score'),
    solution: $('practice-solution'),
    solution_content: $('practice-solution-content'),
  };
  ui.new_exercise.addEventListener('click', new_exercise);
  ui.seed.addEventListener('input', () => {
    seed_edited = true;
  });
  // Enter in the seed field, or another level, draws that exercise.
  ui.seed.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    seed_edited = true;
    new_exercise();
  });
  ui.level.addEventListener('change', () => {
    if (ui.seed.value.trim() !== '') {
      seed_edited = true;
      new_exercise();
    }
  });
  ui.check.addEventListener('click', check);
  ui.show_solution.addEventListener('click', show_solution);
  ui.questions.addEventListener('input', answers_changed);
  ui.questions.addEventListener('change', answers_changed);
  // Enter in the keys field checks the answers.
  ui.questions.addEventListener('submit', (event) => {
    event.preventDefault();
    check();
  });
}
