// The page's .wasm under node, without a browser: for the same bytes it
// gives the document of the native fdpreserve-explain --json, the proposals
// of fdpreserve-explain --propose and the result file of the native
// fdpreserve.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { generate_input } from './generate_inputs.js';
import { native_explain, native_tool, root, web_dir } from './harness.js';

let core;
let scratch;
before(async () => {
  const { default: create } = await import(path.join(web_dir, 'fdpreserve.js'));
  core = await create({ wasmBinary: fs.readFileSync(path.join(web_dir, 'fdpreserve.wasm')) });
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fdpreserve-wasm-'));
});
after(() => {
  fs.rmSync(scratch, { recursive: true, force: true });
});

function inputs() {
  const files = fs
    .readdirSync(path.join(root, 'examples'))
    .filter((name) => name.endsWith('.txt'))
    .map((name) => path.join(root, 'examples', name));
  for (let seed = 1; seed <= 60; ++seed) {
    const file = path.join(scratch, `generated-${seed}.txt`);
    fs.writeFileSync(file, generate_input(seed));
    files.push(file);
  }
  return files;
}

// The summary's lossless join against the document's: the same verdict,
// key and repair; the tableau, for a small input, is the document's
// counterexample when the join is lossy, and has the whole row when not.
function assert_same_lossless(summary, whole, file) {
  const lossless = summary.lossless;
  const expected = whole.lossless;
  for (const member of ['holds', 'row', 'steps_complete', 'key', 'repair', 'repair_holds']) {
    assert.deepEqual(lossless[member], expected[member], `${file}: ${member}`);
  }
  assert.equal(lossless.column_count, whole.attributes.length, file);
  const small = whole.schemas.length <= 16 && whole.attributes.length <= 16 && lossless.tableau_kept;
  assert.equal(lossless.tableau !== null, small, file);
  if (!small) return;
  assert.deepEqual(lossless.columns, whole.attributes, file);
  assert.deepEqual(lossless.steps, expected.steps, file);
  if (lossless.holds) {
    assert.ok(lossless.tableau[lossless.row - 1].every((value) => value === 0), file);
  } else {
    assert.deepEqual(lossless.tableau, expected.counterexample, file);
  }
}

// The summary's keys, forms and design against the document's: the first
// keys of each list, every sub-schema's form up to 200 of them, else those
// below BCNF.
function assert_same_forms(summary, whole, file) {
  assert.deepEqual(summary.design, whole.design, file);
  const keys = whole.keys;
  assert.deepEqual(
    summary.keys,
    {
      of_r: keys.of_r.slice(0, 8),
      count: keys.of_r.length,
      complete: keys.complete,
      prime: keys.prime.slice(0, 32),
      prime_count: keys.prime.length,
      prime_complete: keys.prime_complete,
    },
    file,
  );
  const all = whole.forms.length <= 200;
  const expected = whole.forms
    .map((form, index) => ({
      schema: index + 1,
      names: whole.schemas[index],
      form: form.form,
      decided: form.decided,
      keys: form.keys.slice(0, 8),
      key_count: form.keys.length,
      keys_complete: form.keys_complete,
      violation: form.violation,
    }))
    .filter((entry) => all || entry.form !== 'BCNF')
    .slice(0, 200);
  assert.deepEqual(summary.forms.schemas, expected, file);
  assert.equal(summary.forms.all, all, file);
  for (const name of ['BCNF', '3NF', '2NF', '1NF']) {
    assert.equal(summary.forms.counts[name], whole.forms.filter((form) => form.form === name).length, file);
  }
  assert.equal(summary.forms.undecided, whole.forms.filter((form) => !form.decided).length, file);
}

test('explained whole, the document is that of fdpreserve-explain --json', () => {
  for (const file of inputs()) {
    const run = spawnSync(native_explain, ['--json', file]);
    assert.ok(run.status === 0 || run.status === 1, `${file}: exit ${run.status} ${run.stderr}`);
    const expected = run.stdout.toString('utf8');
    const verdict_only = JSON.parse(core.analyse(fs.readFileSync(file)));
    const summary = JSON.parse(core.explain(true));
    const count = core.dependency_count();
    // The lossless join comes in the summary, not in the pages.
    const lossless_at = expected.indexOf(',\n "attributes": ');
    assert.ok(lossless_at > 0, file);
    assert.equal(core.explanation_page(0, count), `${expected.slice(0, lossless_at)}}\n`, file);
    const whole = JSON.parse(expected);
    assert_same_lossless(summary, whole, file);
    assert_same_forms(summary, whole, file);
    // The verdict stage: the same document without dependencies, the
    // lossless join and the forms.
    const later = { repair_preserves: undefined, attributes: undefined, lossless: undefined };
    Object.assign(later, { keys: undefined, forms: undefined, design: undefined });
    assert.deepEqual(
      { ...verdict_only, ...later },
      {
        ...whole,
        dependencies: [],
        first_lost: null,
        repair: [],
        ...later,
      },
      file,
    );
    // Pages of three put together are the whole list.
    const pages = [];
    for (let start = 0; start < count; start += 3) {
      pages.push(...JSON.parse(core.explanation_page(start, 3)).dependencies);
    }
    assert.deepEqual(pages, whole.dependencies, file);
    const counts = { trivial: 0, local: 0, derived: 0, lost: 0 };
    for (const dependency of whole.dependencies) counts[dependency.status] += 1;
    assert.deepEqual(
      { trivial: summary.trivial, local: summary.local, derived: summary.derived, lost: summary.lost },
      counts,
      file,
    );
    assert.equal(summary.first_lost, whole.first_lost, file);
  }
});

// `text` in code page 1250, a byte for each character, through the
// decoder's own table.
const cp1250 = (() => {
  const decoder = new TextDecoder('windows-1250');
  const table = new Map();
  for (let byte = 0; byte < 256; ++byte) table.set(decoder.decode(Uint8Array.of(byte)), byte);
  return (text) =>
    Buffer.from(
      Array.from(text, (character) => {
        assert.ok(table.has(character), `not in code page 1250: ${character}`);
        return table.get(character);
      }),
    );
})();

test('propose() gives the bytes of fdpreserve-explain --propose as its text, and the checks of its --json', () => {
  const listed = 100;
  for (const file of inputs()) {
    core.analyse(fs.readFileSync(file));
    for (const goal of ['3nf', 'bcnf']) {
      const where = `${file} --propose ${goal}`;
      const summary = JSON.parse(core.propose(goal === 'bcnf'));
      const run = spawnSync(native_explain, ['--propose', goal, file]);
      assert.equal(summary.proposal, goal.toUpperCase(), where);
      if (summary.nothing_to_propose) {
        assert.equal(run.status, 2, where);
        assert.match(run.stderr.toString(), /nothing to propose/, where);
        continue;
      }
      assert.equal(run.status, summary.design.preserving ? 0 : 1, `${where}: ${run.stderr}`);
      const bytes = summary.encoding === 'utf-8' ? Buffer.from(summary.text, 'utf8') : cp1250(summary.text);
      assert.ok(bytes.equals(run.stdout), `${where}: ${JSON.stringify(summary.text)}`);

      const whole = JSON.parse(spawnSync(native_explain, ['--propose', goal, '--json', file]).stdout.toString('utf8'));
      assert.deepEqual(summary.cover, whole.cover.slice(0, listed), where);
      assert.equal(summary.cover_count, whole.cover.length, where);
      assert.deepEqual(summary.schemas, whole.schemas.slice(0, listed), where);
      assert.equal(summary.schema_count, whole.schemas.length, where);
      assert.deepEqual(summary.lost, whole.lost.slice(0, listed), where);
      assert.equal(summary.lost_count, whole.lost.length, where);
      for (const member of ['encoding', 'cover_complete', 'key_added', 'design']) {
        assert.deepEqual(summary[member], whole[member], `${where}: ${member}`);
      }
      for (const name of ['BCNF', '3NF', '2NF', '1NF']) {
        assert.equal(summary.form_counts[name], whole.forms.filter((form) => form.form === name).length, where);
      }
      assert.equal(summary.undecided, whole.forms.filter((form) => !form.decided).length, where);
    }
  }
});

test('an allocation that cannot succeed is reported as out of memory, not an abort', () => {
  assert.equal(core.reports_out_of_memory(), true);
  // The module goes on working afterwards.
  assert.match(core.analyse(Buffer.from('A\n\nA->A\n')), /"verdict": "preserving"/);
});

test('result_file() gives the bytes of fdpreserve, with LF or CR LF', () => {
  for (const file of inputs()) {
    const output = path.join(scratch, 'result.txt');
    const run = spawnSync(native_tool, [file, output]);
    assert.equal(run.status, 0, file);
    const expected = fs.readFileSync(output);
    core.analyse(fs.readFileSync(file));
    assert.ok(Buffer.from(core.result_file(false)).equals(expected), file);
    const crlf = Buffer.from(expected.toString('latin1').replaceAll('\n', '\r\n'), 'latin1');
    assert.ok(Buffer.from(core.result_file(true)).equals(crlf), file);
  }
});

test('display_text() is the read text decoded: CR LF as LF, nothing after 0x1A', () => {
  const cases = [
    [Buffer.from([0x41, 0x2c, 0xe1, 0x0d, 0x0a, 0x1a, 0x42]), 'A,á\n'],
    [Buffer.from('Ő\r\n\r\nA->Ő', 'utf8'), 'Ő\n\nA->Ő'],
    [Buffer.from('A\rB\n', 'latin1'), 'A\rB\n'],
  ];
  for (const [bytes, shown] of cases) assert.equal(core.display_text(bytes), shown);
});
