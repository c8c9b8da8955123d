// Turns the core's explanation into page elements. Names are set as text,
// never as markup. Nothing here decides anything about the input: every
// status, step, reached set and repair comes from the core.

import { text } from './i18n.js';
import { forms_down, highest_form } from './kinds.js';

// Counterexample tables name each attribute as a column up to this many
// attributes; beyond it the columns are the reached ones and the others.
const table_columns = 16;

export function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === 'class') node.className = value;
    else node.setAttribute(name, value);
  }
  for (const child of children) {
    if (child !== null && child !== undefined) node.append(child);
  }
  return node;
}

export function format_name(name) {
  return name === '' ? text('empty_name') : name;
}

export function format_names(names) {
  return names.map(format_name).join(', ');
}

export function schema_label(number) {
  return `R${number}`;
}

export function format_dependency(dependency) {
  return `${format_names(dependency.lhs)} → ${format_names(dependency.rhs)}`;
}

// A sub-schema list longer than this scrolls in a box of its own.
const long_list = 16;
// A key shows its names up to this many, else the first of them.
const key_names = 8;

// The form one up from `form`: the one whose rule the violation breaks.
export function next_form(form) {
  return forms_down[forms_down.indexOf(form) - 1];
}

// Why X → `rhs` (`violation`, as the core sent it) breaks the rule of
// `broken`.
export function violation_reason(broken, violation, rhs) {
  if (broken === 'BCNF') return text('why_bcnf');
  if (broken === '3NF') return text('why_3nf', rhs);
  return text('why_2nf', format_names(violation.key), rhs);
}

// A key as {A, B}; a long one as its first names and how many it has.
function format_key(key) {
  if (key.length <= key_names) return `{${format_names(key)}}`;
  return `{${format_names(key.slice(0, key_names))}, … ${text('names_in_all', key.length)}}`;
}

// "{A, B}, {C} and 3 more (cut by the work budget)": the first keys the core
// sent, how many more it found, and whether the search for more stopped.
function format_keys(keys, count, complete) {
  if (keys.length === 0 && !complete) return text('keys_none_found');
  const parts = [keys.map(format_key).join(', ')];
  if (count > keys.length) parts.push(text('more_keys', count - keys.length));
  if (!complete) parts.push(text('keys_cut'));
  return parts.join(' ');
}

// The form of one sub-schema as a badge: "3NF", or "3NF+?" when whether it
// is in the next form up was not decided, with the reason as its title.
function form_badge(form, decided) {
  const attributes = { class: `badge form form-${form.toLowerCase()}${decided ? '' : ' open'}` };
  if (!decided) attributes.title = text('form_open', form, next_form(form));
  return element('span', attributes, decided ? form : `${form}+?`);
}

// Why the sub-schema is not in the next form up: the dependency X → A that
// follows on it, and the rule it breaks.
function render_violation(entry) {
  const violation = entry.violation;
  const broken = next_form(entry.form);
  const rhs = format_name(violation.rhs[0]);
  const reason = violation_reason(broken, violation, rhs);
  return element(
    'details',
    { class: 'why-not' },
    element('summary', {}, text('why_not', broken)),
    element('p', {}, text('why_intro', broken)),
    element(
      'p',
      { class: 'violation' },
      element('code', {}, `${format_names(violation.lhs)} → ${rhs}`),
      `: ${reason}`,
    ),
  );
}

// One sub-schema: its name and attributes, then its form, keys and
// violation when the core sent them (`entry`), or only the form when it is
// known to be in the highest form without an entry of its own.
function schema_item(number, names, entry, known_highest) {
  const item = element(
    'li',
    { class: 'schema', value: String(number) },
    element(
      'span',
      { class: 'schema-head' },
      element('span', { class: 'schema-name' }, schema_label(number)),
      ' = {',
      element('span', { class: 'names' }, format_names(names)),
      '}',
    ),
  );
  if (entry === undefined) {
    if (known_highest) {
      item.dataset.form = highest_form;
      item.append(' ', form_badge(highest_form, true));
    }
    return item;
  }
  item.dataset.form = entry.form;
  item.dataset.decided = String(entry.decided);
  item.append(
    ' ',
    form_badge(entry.form, entry.decided),
    ' ',
    element(
      'span',
      { class: 'schema-keys' },
      `${text('schema_keys', entry.key_count)}: `,
      element('span', { class: 'names' }, format_keys(entry.keys, entry.key_count, entry.keys_complete)),
    ),
  );
  if (entry.violation !== null) item.append(render_violation(entry));
  return item;
}

// The sub-schemas shown (the first ones of `schema_count`), with the forms
// of the explanation's summary once it is there (`summary`, else null). The
// summary has an entry for every sub-schema, or for a large input only for
// those below BCNF, the first of them: an unlisted one is then in BCNF when
// every one below BCNF is listed or a later one is. Those below BCNF beyond
// the shown ones come after the count of the others.
export function render_schemas(list, schemas, schema_count, summary) {
  list.replaceChildren();
  const forms = summary?.forms ?? null;
  const entries = new Map((forms?.schemas ?? []).map((entry) => [entry.schema, entry]));
  const listed_all_below = forms !== null && forms.schemas.length === schema_count - forms.counts[highest_form];
  const last_listed = forms === null || forms.schemas.length === 0 ? 0 : forms.schemas.at(-1).schema;
  const known_highest = (number) => forms !== null && (forms.all || listed_all_below || number < last_listed);
  schemas.forEach((schema, index) => {
    list.append(schema_item(index + 1, schema, entries.get(index + 1), known_highest(index + 1)));
  });
  if (schema_count > schemas.length) {
    list.append(element('li', { class: 'more-note' }, text('more_schemas', schema_count - schemas.length)));
    const beyond = (forms?.schemas ?? []).filter((entry) => entry.schema > schemas.length && entry.form !== highest_form);
    if (beyond.length > 0) {
      list.append(element('li', { class: 'more-note' }, text('below_bcnf_beyond')));
      for (const entry of beyond) list.append(schema_item(entry.schema, entry.names, entry, false));
    }
  }
  if (forms !== null && !listed_all_below && !forms.all) {
    const below = schema_count - forms.counts[highest_form];
    const listed = forms.schemas.filter((entry) => entry.form !== highest_form).length;
    list.append(element('li', { class: 'more-note' }, text('more_below_bcnf', below - listed)));
  }
  if (schema_count === 0) list.append(element('li', { class: 'more-note' }, text('no_schemas')));
  list.classList.toggle('long', list.children.length > long_list);
}

// The keys of R, one a line, then how many more and whether the search
// for more stopped.
function keys_of_r_item(keys) {
  const item = element('dd', { class: 'keys-of-r' });
  for (const key of keys.of_r) item.append(element('span', { class: 'key' }, format_key(key)));
  const more = [];
  if (keys.count > keys.of_r.length) more.push(text('more_keys', keys.count - keys.of_r.length));
  if (!keys.complete) more.push(text(keys.of_r.length === 0 ? 'keys_none_found' : 'keys_cut'));
  if (more.length > 0) item.append(element('span', { class: 'more' }, more.join(' ')));
  return item;
}

// The keys of R and its prime attributes; for a large input the number of
// sub-schemas in each form. Nothing without a sub-schema.
export function render_keys_of_r(container, summary, schema_count) {
  if (summary === null || schema_count === 0) {
    container.replaceChildren();
    return;
  }
  const keys = summary.keys;
  const prime = element('dd', { class: 'prime' });
  if (keys.prime.length > 0) prime.append(format_names(keys.prime));
  const more = [];
  if (keys.prime.length === 0) more.push(text(keys.prime_complete ? 'prime_none' : 'prime_none_found'));
  if (keys.prime_count > keys.prime.length) more.push(text('more_keys', keys.prime_count - keys.prime.length));
  if (!keys.prime_complete) more.push(text('prime_cut'));
  if (more.length > 0) prime.append(' ', element('span', { class: 'more' }, more.join(' ')));
  const list = element(
    'dl',
    {},
    element('dt', {}, text('keys_of_r')),
    keys_of_r_item(keys),
    element('dt', {}, text('prime')),
    prime,
  );
  if (!summary.forms.all) {
    const counts = forms_down
      .filter((form) => summary.forms.counts[form] > 0)
      .map((form) => text('form_count', form, summary.forms.counts[form]));
    list.append(element('dt', {}, text('form_counts')), element('dd', { class: 'form-counts' }, counts.join(', ')));
  }
  container.replaceChildren(list);
}

function status_label(dependency) {
  if (dependency.status === 'local') return text('status_local', schema_label(dependency.schema));
  return text(`status_${dependency.status}`);
}

function render_steps(steps) {
  if (steps.length === 0) return element('p', {}, text('no_steps'));
  const list = element('ol', { class: 'steps' });
  for (const step of steps) {
    list.append(
      element('li', {}, text('step', schema_label(step.schema), format_names(step.from), format_names(step.gained))),
    );
  }
  return list;
}

// Two rows that agree exactly on the reached attributes: row 1 all 0, row 2
// 0 on the reached attributes and 1 on every other attribute of the input.
// The reached columns come first, in the order the core lists them.
function render_counterexample(dependency, attributes) {
  const reached = new Set(dependency.reached);
  const table = element('table', { class: 'counterexample' });
  const head = element('tr', {}, element('th', { scope: 'col' }, ''));
  const rows = [1, 2].map((n) => element('tr', {}, element('th', { scope: 'row' }, text('row', n))));
  const add_column = (label, is_reached, class_name) => {
    head.append(element('th', { scope: 'col', class: class_name }, label));
    rows[0].append(element('td', { class: class_name }, '0'));
    rows[1].append(element('td', { class: class_name }, is_reached ? '0' : '1'));
  };
  if (attributes.names !== null) {
    for (const name of dependency.reached) add_column(format_name(name), true, 'reached');
    for (const name of attributes.names.filter((a) => !reached.has(a))) add_column(format_name(name), false, 'other');
  } else {
    add_column(text('all_reached', reached.size), true, 'reached');
    add_column(text('all_others', attributes.count - reached.size), false, 'other');
  }
  table.append(element('thead', {}, head), element('tbody', {}, ...rows));
  return element(
    'div',
    { class: 'counterexample-box' },
    element('h5', {}, text('counterexample')),
    element('div', { class: 'table-scroll' }, table),
    element('p', { class: 'hint' }, text('counterexample_note')),
  );
}

function render_details(dependency, attributes) {
  switch (dependency.status) {
    case 'trivial':
      return element('p', {}, text('explain_trivial'));
    case 'local':
      return element('p', {}, text('explain_local', schema_label(dependency.schema)));
    case 'derived':
      // A derived dependency always has steps, unless they were left out.
      if (dependency.steps.length === 0) return element('p', {}, text('steps_left_out'));
      return element('div', {}, element('p', {}, text('explain_derived')), render_steps(dependency.steps));
    default:
      return element(
        'div',
        {},
        element('p', {}, text('explain_lost')),
        element(
          'dl',
          {},
          element('dt', {}, text('missing')),
          element('dd', { class: 'missing' }, `{${format_names(dependency.missing)}}`),
          element('dt', {}, text('reached')),
          element('dd', { class: 'reached' }, `{${format_names(dependency.reached)}}`),
        ),
        element('h5', {}, text('steps')),
        render_steps(dependency.steps),
        render_counterexample(dependency, attributes),
      );
  }
}

// One dependency as a list item; lost ones open their details.
// `label` names the dependency: its line unless told otherwise.
export function render_dependency(dependency, attributes, label = text('line', dependency.line)) {
  const summary = element(
    'summary',
    {},
    element('span', { class: 'line-number' }, label),
    ' ',
    element('code', { class: 'dependency-text' }, format_dependency(dependency)),
    ' ',
    element('span', { class: `badge ${dependency.status}` }, status_label(dependency)),
  );
  const details = element('details', {}, summary, render_details(dependency, attributes));
  if (dependency.status === 'lost') details.open = true;
  return element('li', { class: `dependency ${dependency.status}`, 'data-status': dependency.status }, details);
}

export function render_repair(list, repair) {
  list.replaceChildren();
  for (const schema of repair) list.append(element('li', {}, `{${format_names(schema)}}`));
}

function render_chase_steps(lossless) {
  const list = element('ol', { class: 'steps chase-steps' });
  for (const step of lossless.steps) {
    list.append(
      element(
        'li',
        {},
        text('chase_step', step.rows[0], step.rows[1], format_names(step.agree), format_names(step.equated)),
      ),
    );
  }
  if (lossless.steps_complete) return list;
  return element('div', {}, list, element('p', { class: 'hint' }, text('chase_more_steps')));
}

function render_chase_steps_section(lossless) {
  if (lossless.steps.length === 0) {
    return [element('p', {}, text(lossless.holds ? 'chase_no_steps_whole' : 'chase_no_steps'))];
  }
  return [element('h5', {}, text('chase_steps')), render_chase_steps(lossless)];
}

// The tableau where the chase stopped: a row per sub-schema, a column per
// attribute of R; the core's 0 is the distinguished value a, n the value bn
// that row n held first. The row that became whole is marked.
function render_tableau(lossless) {
  const whole_row = lossless.holds ? lossless.row : null;
  const head = element('tr', {}, element('th', { scope: 'col' }, text('tableau_row')));
  for (const name of lossless.columns) head.append(element('th', { scope: 'col' }, format_name(name)));
  const rows = lossless.tableau.map((values, index) => {
    const row = element(
      'tr',
      index + 1 === whole_row ? { class: 'whole' } : {},
      element('th', { scope: 'row' }, String(index + 1)),
    );
    for (const value of values) {
      row.append(element('td', { class: value === 0 ? 'a' : 'b' }, value === 0 ? 'a' : `b${value}`));
    }
    return row;
  });
  const table = element('table', { class: 'tableau' }, element('thead', {}, head), element('tbody', {}, ...rows));
  return element('div', { class: 'table-scroll' }, table);
}

// The lossless join: how the chase ended, its steps and tableau when the
// core sent them (small inputs), else why not, and a key of R.
export function render_lossless(container, lossless, schema_count) {
  if (lossless.holds === null) {
    const parts = [element('p', {}, text(lossless.decided ? 'chase_no_schema' : 'chase_undecided'))];
    if (!lossless.decided) {
      parts.push(
        element('dl', {}, element('dt', {}, text('key')), element('dd', { class: 'key' }, `{${format_names(lossless.key)}}`)),
      );
    }
    container.replaceChildren(...parts);
    return;
  }
  // The quick tests may give the verdict without the chase: then there is no tableau.
  const quick = lossless.decided_by === 'quick';
  const verdict = lossless.holds
    ? text(quick ? 'quick_whole' : 'chase_whole', lossless.row)
    : text(quick ? 'quick_none_whole' : 'chase_none_whole');
  const parts = [element('p', {}, verdict)];
  if (lossless.tableau !== null) {
    parts.push(
      ...render_chase_steps_section(lossless),
      element('h5', {}, text(lossless.holds ? 'tableau' : 'tableau_counterexample')),
      render_tableau(lossless),
      element('p', { class: 'hint' }, text('tableau_legend')),
    );
    if (!lossless.holds) parts.push(element('p', {}, text('lossless_counterexample_note')));
  } else {
    const why = lossless.holds
      ? quick
        ? 'tableau_quick'
        : 'tableau_not_shown'
      : lossless.tableau_kept
        ? 'counterexample_not_shown'
        : schema_count * lossless.column_count <= 1000000
          ? 'counterexample_cut'
          : 'counterexample_too_large';
    parts.push(element('p', { class: 'hint' }, text(why, schema_count, lossless.column_count)));
  }
  parts.push(
    element('dl', {}, element('dt', {}, text('key')), element('dd', { class: 'key' }, `{${format_names(lossless.key)}}`)),
  );
  container.replaceChildren(...parts);
}
