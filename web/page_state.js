// The page's elements, and what the runs in app.js and the panels share: where
// the analysed bytes come from, the count of runs and the analysis shown.

// An opened file's text goes into the text area up to this many characters;
// a larger one (a browser's text area grows slow to edit far below a
// million lines) shows its beginning, read-only, and is analysed whole.
export const editable_characters = 1000000;
export const preview_characters = 20000;
// Dependencies shown at a time.
export const page_size = 200;

export const $ = (id) => document.getElementById(id);
export const ui = {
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

export const state = {
  // Where the analysed bytes come from: the text area as UTF-8, or an opened
  // file's own bytes until the text is edited.
  source: { file: null },
  // Counts runs; an answer for an older one is dropped.
  generation: 0,
  // The shown analysis, or null:
  //   {verdict: the worker's 'verdict' message, or an 'error' one,
  //    explanation: null, 'running', or the 'explained' or 'error' message,
  //    proposal: undefined, or {answer: 'running', or the worker's 'proposal'
  //              or 'error' message} for the proposal asked for last}
  shown: null,
};

export function letters() {
  return ui.notation.value === 'letters';
}
