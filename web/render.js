// Turns the core's explanation into page elements. Names are set as text,
// never as markup. Nothing here decides anything about the input: every
// status, step, reached set and repair comes from the core.

import { text } from './i18n.js';

// Counterexample tables name each attribute as a column up to this many
// attributes; beyond it the columns are the reached ones and the others.
const table_columns = 16;

function element(tag, attributes = {}, ...children) {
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

export function render_schemas(list, schemas, schema_count) {
  list.replaceChildren();
  schemas.forEach((schema, index) => {
    list.append(
      element(
        'li',
        {},
        element('span', { class: 'schema-name' }, schema_label(index + 1)),
        ' = {',
        element('span', { class: 'names' }, format_names(schema)),
        '}',
      ),
    );
  });
  if (schema_count > schemas.length) {
    list.append(element('li', { class: 'more-note' }, text('more_schemas', schema_count - schemas.length)));
  }
  if (schema_count === 0) list.append(element('li', { class: 'more-note' }, text('no_schemas')));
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
export function render_dependency(dependency, attributes) {
  const summary = element(
    'summary',
    {},
    element('span', { class: 'line-number' }, text('line', dependency.line)),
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
    container.replaceChildren(element('p', {}, text('chase_no_schema')));
    return;
  }
  const parts = [element('p', {}, lossless.holds ? text('chase_whole', lossless.row) : text('chase_none_whole'))];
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
      ? 'tableau_not_shown'
      : lossless.tableau_kept
        ? 'counterexample_not_shown'
        : 'counterexample_too_large';
    parts.push(element('p', { class: 'hint' }, text(why, schema_count, lossless.column_count)));
  }
  parts.push(
    element('dl', {}, element('dt', {}, text('key')), element('dd', { class: 'key' }, `{${format_names(lossless.key)}}`)),
  );
  container.replaceChildren(...parts);
}
