// The answers an exercise asks for, each by its definition over names as
// sets, for the tests of the practice panel: never from the analysis that
// the page and fdpreserve-explain share. Exponential; for the few names of an
// exercise only.
//
// `input` is {schemas: [[names]], dependencies: [{lhs: [names], rhs: [names]}]}.

// `start` and everything that follows from it under `dependencies`.
export function closure(start, dependencies) {
  const reached = new Set(start);
  for (let changed = true; changed; ) {
    changed = false;
    for (const { lhs, rhs } of dependencies) {
      if (lhs.every((a) => reached.has(a)) && rhs.some((a) => !reached.has(a))) {
        for (const a of rhs) reached.add(a);
        changed = true;
      }
    }
  }
  return reached;
}

function subsets(names) {
  const all = [];
  for (let mask = 0; mask < 1 << names.length; ++mask) all.push(names.filter((_, i) => (mask >> i) & 1));
  return all;
}

const within = (part, whole) => part.every((a) => whole.includes(a));
const sorted = (names) => [...new Set(names)].sort();

// X -> cl(X) ∩ S for every sub-schema S and every subset X of S.
function projections(schemas, dependencies) {
  return schemas.flatMap((schema) =>
    subsets(sorted(schema)).map((x) => ({ lhs: x, rhs: [...closure(x, dependencies)].filter((a) => schema.includes(a)) })),
  );
}

// trivial, local (one sub-schema holds both sides), derived (follows from
// the projections) or lost.
function status_of({ lhs, rhs }, schemas, projected) {
  if (within(rhs, lhs)) return 'trivial';
  if (schemas.some((schema) => within([...lhs, ...rhs], schema))) return 'local';
  const reached = closure(lhs, projected);
  return rhs.every((a) => reached.has(a)) ? 'derived' : 'lost';
}

// The chase on the whole tableau: one row per sub-schema, 0 the
// distinguished value; two rows that agree on X are made to agree on the
// closure of X. Lossless when some row becomes all distinguished.
function lossless_by_chase(schemas, dependencies) {
  const columns = sorted(schemas.flat());
  const rows = schemas.map((schema, r) => columns.map((a) => (schema.includes(a) ? 0 : r + 1)));
  for (let changed = true; changed; ) {
    changed = false;
    for (let r = 0; r < rows.length; ++r) {
      for (let s = r + 1; s < rows.length; ++s) {
        const agree = columns.filter((_, c) => rows[r][c] === rows[s][c]);
        const closed = closure(agree, dependencies);
        columns.forEach((a, c) => {
          if (rows[r][c] === rows[s][c] || !closed.has(a)) return;
          const keep = Math.min(rows[r][c], rows[s][c]);
          const drop = Math.max(rows[r][c], rows[s][c]);
          for (const row of rows) if (row[c] === drop) row[c] = keep;
          changed = true;
        });
      }
    }
  }
  return rows.some((row) => row.every((value) => value === 0));
}

// Every key of `set`: the subsets whose closure holds it, none of whose
// proper subsets does; by size, then by their names.
export function keys_of(set, dependencies) {
  const names = sorted(set);
  const superkey = (x) => within(names, [...closure(x, dependencies)]);
  const keys = subsets(names).filter((x) => superkey(x) && x.every((a) => !superkey(x.filter((b) => b !== a))));
  return keys.sort((a, b) => a.length - b.length || (a.join('\u0000') < b.join('\u0000') ? -1 : 1));
}

// 'BCNF', '3NF', '2NF' or '1NF' of `set`: over every X within it and every
// name A of it outside X that X reaches.
export function form_of(set, dependencies) {
  const names = sorted(set);
  const keys = keys_of(names, dependencies);
  const prime = new Set(keys.flat());
  const superkey = (x) => within(names, [...closure(x, dependencies)]);
  let bcnf = true;
  let third = true;
  for (const x of subsets(names)) {
    const reached = closure(x, dependencies);
    for (const a of names) {
      if (x.includes(a) || !reached.has(a) || superkey(x)) continue;
      bcnf = false;
      if (!prime.has(a)) third = false;
    }
  }
  const second = keys.every((key) =>
    subsets(key)
      .filter((x) => x.length < key.length)
      .every((x) => {
        const reached = closure(x, dependencies);
        return names.every((a) => x.includes(a) || prime.has(a) || !reached.has(a));
      }),
  );
  return bcnf ? 'BCNF' : third ? '3NF' : second ? '2NF' : '1NF';
}

export function design_by_definition({ schemas, dependencies }) {
  const projected = projections(schemas, dependencies);
  const statuses = dependencies.map((dependency) => status_of(dependency, schemas, projected));
  return {
    preserving: statuses.every((status) => status !== 'lost'),
    statuses,
    lossless: lossless_by_chase(schemas, dependencies),
    keys: keys_of(schemas.flat(), dependencies),
    forms: schemas.map((schema) => form_of(schema, dependencies)),
  };
}
