// The analysis, off the page's thread. The core (fdpreserve.js and
// fdpreserve.wasm, compiled from the C++ sources) reads the bytes, decides
// and explains; it keeps the explanation, and this worker hands the page the
// summary (with the lossless join, its tableau only for a small input) and
// the dependencies a page at a time, as fdpreserve-explain's JSON document
// cut down to them, so that a large explanation never crosses to the page
// whole. A proposed design comes as a summary of its own, with the proposal
// as input text.
//
// Messages in:  {type: 'analyse', id, bytes, display, letters}
//               {type: 'explain', id, derived_steps}
//               {type: 'page', id, start, count}
//               {type: 'propose', id, bcnf}
//               {type: 'result', id, crlf}
//               {type: 'exercise', id, seed, level}
//               {type: 'check', id, seed, level, answers}
// Messages out: {type: 'verdict', id, elapsed_ms, document, dependency_count, text}
//               {type: 'explained', id, elapsed_ms, summary, dependencies, repair, first_lost}
//               {type: 'page', id, start, dependencies}
//               {type: 'proposal', id, proposal}
//               {type: 'result', id, bytes}
//               {type: 'exercise', id, exercise}     web/practice.h: the questions alone
//               {type: 'checked', id, checked}       the answers checked, with the analysis
//               {type: 'error', id, reason: 'memory' | 'start' | 'failed', message}
import createFdpreserve from './fdpreserve.js';

const first_page = 100;
const shown_schemas = 50;

let core = null;

const starting = createFdpreserve().then((module) => {
  core = module;
});

class OutOfMemory extends Error {}

// A document from the core; the core answers {"error": ...} when memory ran
// out.
function parsed(json) {
  const document = JSON.parse(json);
  if (document.error) throw new OutOfMemory(document.error);
  return document;
}

// With `letters` the bytes are an exercise sheet; a sheet the notation
// cannot read gives a document with "notation_error" alone.
function analyse(message) {
  const started = performance.now();
  const document = parsed(message.letters ? core.analyse_letters(message.bytes) : core.analyse(message.bytes));
  if (!document.notation_error) {
    document.schema_count = document.schemas.length;
    document.schemas = document.schemas.slice(0, shown_schemas);
  }
  const text = message.display ? core.display_text(message.bytes) : null;
  postMessage({
    type: 'verdict',
    id: message.id,
    elapsed_ms: performance.now() - started,
    document,
    dependency_count: core.dependency_count(),
    text,
  });
}

function explain(message) {
  const started = performance.now();
  const summary = parsed(core.explain(message.derived_steps));
  const page = parsed(core.explanation_page(0, first_page));
  let first_lost = null;
  if (summary.first_lost !== null) {
    first_lost =
      summary.first_lost < page.dependencies.length
        ? page.dependencies[summary.first_lost]
        : parsed(core.explanation_page(summary.first_lost, 1)).dependencies[0];
  }
  postMessage({
    type: 'explained',
    id: message.id,
    elapsed_ms: performance.now() - started,
    summary,
    dependencies: page.dependencies,
    repair: page.repair,
    first_lost,
  });
}

function page(message) {
  const document = parsed(core.explanation_page(message.start, message.count));
  postMessage({ type: 'page', id: message.id, start: message.start, dependencies: document.dependencies });
}

function propose(message) {
  postMessage({ type: 'proposal', id: message.id, proposal: parsed(core.propose(message.bcnf)) });
}

function result(message) {
  const bytes = core.result_file(message.crlf);
  if (bytes === null) throw new OutOfMemory('out of memory');
  postMessage({ type: 'result', id: message.id, bytes }, [bytes.buffer]);
}

// Practice: the exercise of a seed and a level, drawn anew for each call.
function exercise(message) {
  postMessage({ type: 'exercise', id: message.id, exercise: parsed(core.practice_exercise(message.seed, message.level)) });
}

function check(message) {
  const a = message.answers;
  const checked = parsed(
    core.practice_check(message.seed, message.level, a.preserving, a.lost, a.lossless, a.keys, a.forms),
  );
  postMessage({ type: 'checked', id: message.id, checked });
}

const handlers = { analyse, explain, page, propose, result, exercise, check };

self.onmessage = async (event) => {
  const message = event.data;
  try {
    await starting;
  } catch (error) {
    postMessage({ type: 'error', id: message.id, reason: 'start', message: String(error) });
    return;
  }
  try {
    handlers[message.type](message);
  } catch (error) {
    const memory = error instanceof OutOfMemory || error instanceof RangeError;
    postMessage({ type: 'error', id: message.id, reason: memory ? 'memory' : 'failed', message: String(error) });
  }
};
