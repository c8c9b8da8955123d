// The analysis, off the page's thread. The core (fdpreserve.js and
// fdpreserve.wasm, compiled from the C++ sources) reads the bytes, decides
// and explains; this worker keeps the last explanation and hands the page a
// summary and the dependencies a page at a time, so that a file with a
// million dependencies never reaches the page's thread whole.
//
// Messages in:  {type: 'analyse', id, bytes, display}
//               {type: 'page', id, start, count}
//               {type: 'result', id, crlf}
// Messages out: {type: 'analysed', id, elapsed_ms, summary, dependencies, text}
//               {type: 'page', id, start, dependencies}
//               {type: 'result', id, bytes}
//               {type: 'error', id, reason: 'memory' | 'start' | 'failed', message}
import createFdpreserve from './fdpreserve.js';

const first_page = 100;
const shown_schemas = 500;
// Counterexample tables name each attribute up to this many attributes.
const named_attributes = 16;

let core = null;
let explanation = null;

const starting = createFdpreserve().then((module) => {
  core = module;
});

// Every attribute of the input, in order of first appearance: the columns of
// a counterexample.
function attributes(document) {
  const seen = new Set();
  const add = (names) => {
    for (const name of names) seen.add(name);
  };
  for (const schema of document.schemas ?? []) add(schema);
  for (const dependency of document.dependencies ?? []) {
    add(dependency.lhs);
    add(dependency.rhs);
  }
  return { count: seen.size, names: seen.size <= named_attributes ? [...seen] : null };
}

// What the page needs at once; the dependencies follow by pages.
function summary(document) {
  const counts = { total: 0, trivial: 0, local: 0, derived: 0, lost: 0 };
  for (const dependency of document.dependencies ?? []) {
    counts.total += 1;
    counts[dependency.status] += 1;
  }
  const first_lost =
    document.first_lost === null ? null : { index: document.first_lost, ...document.dependencies[document.first_lost] };
  return {
    verdict: document.verdict,
    attributes: attributes(document),
    encoding: document.encoding,
    schema_count: document.schemas.length,
    schemas: document.schemas.slice(0, shown_schemas),
    counts,
    first_lost,
    repair: document.repair,
  };
}

function analyse(message) {
  const started = performance.now();
  const json = core.analyse(message.bytes);
  const document = JSON.parse(json);
  if (document.error) {
    explanation = null;
    postMessage({ type: 'error', id: message.id, reason: 'memory', message: document.error });
    return;
  }
  explanation = document;
  const text = message.display ? core.display_text(message.bytes) : null;
  postMessage({
    type: 'analysed',
    id: message.id,
    elapsed_ms: performance.now() - started,
    summary: summary(document),
    dependencies: document.dependencies.slice(0, first_page),
    text,
  });
}

function page(message) {
  const dependencies = explanation ? explanation.dependencies : [];
  postMessage({
    type: 'page',
    id: message.id,
    start: message.start,
    dependencies: dependencies.slice(message.start, message.start + message.count),
  });
}

function result(message) {
  const bytes = core.result_file(message.crlf);
  if (bytes === null) {
    postMessage({ type: 'error', id: message.id, reason: 'memory', message: 'out of memory' });
    return;
  }
  postMessage({ type: 'result', id: message.id, bytes }, [bytes.buffer]);
}

const handlers = { analyse, page, result };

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
    const reason = error instanceof RangeError ? 'memory' : 'failed';
    postMessage({ type: 'error', id: message.id, reason, message: String(error) });
  }
};
