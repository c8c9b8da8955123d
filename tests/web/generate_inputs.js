// A small seeded generator of odd input files: names in UTF-8 or code page
// 1250, inner blanks, lone carriage returns and empty names; LF, CR LF or
// mixed line ends; leading empty lines, trailing commas, blank-only lines,
// text after the dependency section, a byte 0x1A, no final line end.

// mulberry32: a tiny seeded generator, the same numbers on every machine.
function random_source(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const ascii_names = ['A', 'B', 'C', 'D', 'E', 'F', 'Varos', 'x y', 'K\r', ''];
// The same accented names as UTF-8 and as code page 1250 bytes.
const accented = {
  utf8: ['\u00e1rv\u00edz', 'T\u0171r\u0151', '\u0160'].map((name) => Buffer.from(name, 'utf8')),
  cp1250: [
    Buffer.from([0xe1, 0x72, 0x76, 0xed, 0x7a]),
    Buffer.from([0x54, 0xfb, 0x72, 0xf5]),
    Buffer.from([0x8a]),
  ],
};

// The bytes of input file number `seed`.
export function generate_input(seed) {
  const random = random_source(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const chance = (p) => random() < p;
  const encoding = pick(['ascii', 'utf8', 'cp1250']);
  const pool = ascii_names.map((name) => Buffer.from(name, 'latin1'));
  if (encoding !== 'ascii') pool.push(...accented[encoding]);
  const line_end = pick(['lf', 'crlf', 'mixed']);
  const end = () => Buffer.from(line_end === 'lf' || (line_end === 'mixed' && chance(0.5)) ? '\n' : '\r\n');
  const blank = () => Buffer.from(pick(['', '', ' ', '\t', '  ']));
  const names = (count, separator) => {
    const parts = [];
    for (let i = 0; i < count; ++i) {
      if (i > 0) parts.push(Buffer.from(separator()));
      parts.push(blank(), pick(pool), blank());
    }
    return Buffer.concat(parts);
  };
  const comma = () => pick([',', ', ', ' ,']);
  const arrow = () => pick(['->', ' -> ', '>', '-']);

  const parts = [];
  if (chance(0.2)) parts.push(end(), Buffer.from(' '), end());
  const schemas = Math.floor(random() * 5);
  for (let i = 0; i < schemas; ++i) {
    parts.push(chance(0.1) ? Buffer.from('  ') : names(1 + Math.floor(random() * 4), comma));
    if (chance(0.1)) parts.push(Buffer.from(','));
    parts.push(end());
  }
  parts.push(end());
  const dependencies = Math.floor(random() * 7);
  for (let i = 0; i < dependencies; ++i) {
    parts.push(names(Math.floor(random() * 3), comma), Buffer.from(arrow()), names(Math.floor(random() * 3), comma));
    if (i + 1 < dependencies || chance(0.7)) parts.push(end());
  }
  if (chance(0.15)) parts.push(end(), Buffer.from('A->B, ignored'), end());
  if (chance(0.15)) parts.push(Buffer.from([0x1a]), Buffer.from('after the end'), end());
  return Buffer.concat(parts);
}
