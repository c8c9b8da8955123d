// "Download result" gives exactly the bytes of fdpreserve's result file: the
// native tool runs on the same file and the two are compared byte for byte,
// with LF line ends and with CR LF (each line end the writer writes, and
// only those: a lone CR in a name stays single).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { generate_input } from './generate_inputs.js';
import { download_result, native_gen, native_tool, open_file, open_page, root, start_session } from './harness.js';

const generated_count = 36;

let session;
let page;
before(async () => {
  session = await start_session();
  page = await open_page(session);
});
after(async () => {
  await session?.close();
});

function native_result(input) {
  const output = path.join(session.scratch, 'native-result.txt');
  execFileSync(native_tool, [input, output]);
  const bytes = fs.readFileSync(output);
  fs.rmSync(output);
  return bytes;
}

// The same bytes with every LF preceded by CR. A name never holds an LF, so
// every LF in a result file is a line end the writer wrote.
function with_crlf(bytes) {
  return Buffer.from(bytes.toString('latin1').replaceAll('\n', '\r\n'), 'latin1');
}

// Opens a copy of `original` in the page, waits for its analysis, downloads both forms
// and compares them with the native tool's result.
// Each upload gets a name of its own ("upload-N-..."), which no other
// upload's name contains, so that the file note tells the analyses apart.
let uploads = 0;
async function check_file(original) {
  uploads += 1;
  const input = path.join(session.scratch, `upload-${uploads}-${path.basename(original)}`);
  fs.copyFileSync(original, input);
  await open_file(page, input);
  await page.waitForFunction(
    (name) =>
      document.getElementById('file-note').textContent.includes(name) &&
      document.getElementById('verdict').hasAttribute('data-verdict'),
    { timeout: 60000 },
    path.basename(input),
  );
  const expected = native_result(input);
  const lf = await download_result(page, false);
  assert.ok(lf.equals(expected), `${path.basename(input)}: LF result differs\n${JSON.stringify(lf.toString('latin1'))}\n${JSON.stringify(expected.toString('latin1'))}`);
  const crlf = await download_result(page, true);
  assert.ok(crlf.equals(with_crlf(expected)), `${path.basename(input)}: CR LF result differs`);
  return expected;
}

test('the shipped examples', async () => {
  const examples = fs.readdirSync(path.join(root, 'examples')).filter((name) => name.endsWith('.txt'));
  assert.ok(examples.length >= 2);
  for (const name of examples.sort()) {
    await check_file(path.join(root, 'examples', name));
  }
});

test(`${generated_count} generated odd inputs`, async () => {
  const verdicts = new Set();
  for (let seed = 1; seed <= generated_count; ++seed) {
    const input = path.join(session.scratch, `generated-${seed}.txt`);
    fs.writeFileSync(input, generate_input(seed));
    const result = await check_file(input);
    verdicts.add(result.toString('latin1').trimEnd().split('\n').pop());
  }
  // The inputs reach both verdicts.
  assert.equal(verdicts.size, 2, [...verdicts].join(' | '));
});

test('generated benchmark inputs from fdpreserve_gen', async () => {
  for (const [family, deps, attrs] of [
    ['synth3nf', '400', '80'],
    ['lossy', '400', '80'],
    ['chain', '60', '20'],
    ['wide', '300', '60'],
  ]) {
    const input = path.join(session.scratch, `${family}.txt`);
    execFileSync(native_gen, [family, deps, attrs, '3', input], { stdio: 'ignore' });
    await check_file(input);
  }
});

test('text typed in the page: the result of its UTF-8 bytes', async () => {
  const text = 'Név, Kód\nKód, Ár\n\nNév -> Ár\n';
  const input = path.join(session.scratch, 'typed.txt');
  fs.writeFileSync(input, text, 'utf8');
  await page.focus('#input');
  await page.$eval('#input', (node) => node.select());
  await page.keyboard.type(text);
  await page.waitForSelector('#verdict[data-verdict]');
  const expected = native_result(input);
  assert.ok((await download_result(page, false)).equals(expected));
  assert.ok((await download_result(page, true)).equals(with_crlf(expected)));
});
