// Turns the core's summary of a proposed design into the panel's content:
// what it is made of (sub-schemas, the key added, the minimal cover) and
// what the checks run on it found (the design line, the lost dependencies,
// the sub-schemas in each form). Lists hold what the core sent, the first
// of them, with how many more there are.

import { text } from './i18n.js';
import { forms_down } from './kinds.js';
import { element, format_dependency, format_names, schema_label } from './render.js';

// `items` as list elements, then "… and N more" when the core sent only
// the first `items.length` of `count`.
function list(tag, class_name, items, count) {
  const node = element(tag, { class: class_name }, ...items);
  if (count > items.length) node.append(element('li', { class: 'more-note' }, text('more_schemas', count - items.length)));
  return node;
}

function schemas_list(proposal) {
  const last = proposal.schema_count - 1;
  const items = proposal.schemas.map((names, index) => {
    const item = element(
      'li',
      { class: 'schema' },
      element('span', { class: 'schema-name' }, schema_label(index + 1)),
      ' = {',
      element('span', { class: 'names' }, format_names(names)),
      '}',
    );
    if (proposal.key_added && index === last) {
      item.append(' ', element('span', { class: 'badge key-added' }, text('proposal_key_added')));
    }
    return item;
  });
  return list('ol', 'schema-list', items, proposal.schema_count);
}

function cover_list(proposal) {
  if (proposal.cover_count === 0) return text('proposal_none');
  const items = proposal.cover.map((dependency) =>
    element('li', {}, element('code', {}, format_dependency(dependency))),
  );
  const parts = [list('ul', 'cover', items, proposal.cover_count)];
  if (!proposal.cover_complete) parts.push(element('p', { class: 'hint' }, text('proposal_cover_cut')));
  return element('div', {}, ...parts);
}

function lost_list(proposal) {
  if (proposal.lost_count === 0) return text('proposal_none');
  const items = proposal.lost.map((dependency) =>
    element(
      'li',
      {},
      element('span', { class: 'line-number' }, text('line', dependency.line)),
      ' ',
      element('code', {}, format_dependency(dependency)),
    ),
  );
  return list('ul', 'lost', items, proposal.lost_count);
}

function form_counts(proposal) {
  return forms_down
    .filter((form) => proposal.form_counts[form] > 0)
    .map((form) => text('form_count', form, proposal.form_counts[form]))
    .join(', ');
}

// The proposal's title, its design line and a list of what it holds.
export function proposal_content(proposal) {
  const title = element(
    'h4',
    {},
    text(proposal.proposal === 'BCNF' ? 'proposal_bcnf_title' : 'proposal_3nf_title', proposal.schema_count),
  );
  const design = proposal.design;
  const details = element(
    'dl',
    {},
    element('dt', {}, text('proposal_schemas')),
    element('dd', {}, schemas_list(proposal)),
    element('dt', {}, text('proposal_cover', proposal.cover_count)),
    element('dd', {}, cover_list(proposal)),
    element('dt', {}, text('proposal_lost', proposal.lost_count, proposal.dependency_count)),
    element('dd', { class: proposal.lost_count > 0 ? 'lost' : '' }, lost_list(proposal)),
    element('dt', {}, text('form_counts')),
    element('dd', {}, form_counts(proposal)),
  );
  return [
    title,
    element('p', { class: `design ${design.preserving && design.lossless ? 'yes' : 'no'}` }, text('design', design)),
    details,
  ];
}

// The checks in a word each, for tests and tools: "preserving" or
// "not-preserving", "lossless" or "lossy", and the lowest form.
export function checks_word(proposal) {
  const design = proposal.design;
  return [
    design.preserving ? 'preserving' : 'not-preserving',
    design.lossless ? 'lossless' : 'lossy',
    design.lowest_form,
  ].join(' ');
}
