// The buttons that propose a design, the proposal asked for last with its
// checks, and the proposal put into the text.
import { text } from './i18n.js';
import { render_input_hint } from './input_panel.js';
import { state, ui } from './page_state.js';
import { checks_word, proposal_content } from './proposal_view.js';
import { element } from './render.js';

// The buttons that propose a design for the analysed text, and the
// proposal asked for last with its checks. Its attributes are set when
// `done`, as the verdict's are.
export function render_proposal(done) {
  const asked = state.shown.proposal ?? null;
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
    ui.apply_proposal.hidden = state.source.file?.preview === true;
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
export async function propose(client, bcnf) {
  if (state.shown?.verdict.type !== 'verdict') return;
  const mine = state.generation;
  const asked = { answer: 'running' };
  state.shown.proposal = asked;
  render_proposal(true);
  const answer = await client.propose(bcnf);
  if (answer.cancelled || mine !== state.generation || state.shown.proposal !== asked) return;
  asked.answer = answer;
  render_proposal(true);
}

// The proposal, dependency lines kept, replaces the text, which is analysed
// anew.
export function apply_proposal(reanalyse) {
  const answer = state.shown?.proposal?.answer;
  if (answer?.type !== 'proposal' || answer.proposal.nothing_to_propose) return;
  ui.notation.value = 'standard';
  render_input_hint();
  ui.input.value = answer.proposal.text;
  state.source = { file: null };
  reanalyse();
}
