// The page's side of the worker. Analysing and explaining are runs: a new
// run while one is under way terminates that worker and starts a fresh one,
// so that an edit always cancels a long run; the requests of the cancelled
// worker are answered with {cancelled: true}. A worker that ran out of
// memory is replaced before the next run too, since the memory it held
// is not all given back. A proposal works on the input analysed last, so it
// waits behind an explanation under way rather than cancelling it; a new
// analysis cancels it like a run.

export class AnalysisClient {
  constructor() {
    this.worker = null;
    this.next_id = 1;
    this.pending = new Map(); // id -> resolve
    this.running = false; // a run is under way in the worker
    this.proposing = 0; // proposals under way in the worker
    this.spent = false; // the worker ran out of memory
  }

  // Resolves to the worker's 'verdict' or 'error' message, or to
  // {cancelled: true} when a later run replaced this one. With `letters`
  // the bytes are read in exercise sheets' notation.
  analyse(bytes, display, letters = false) {
    if (this.running || this.proposing > 0 || this.spent) this.restart();
    return this.run({ type: 'analyse', bytes, display, letters }, [bytes.buffer]);
  }

  // Explains the input analysed last, with or without the steps of derived
  // dependencies: 'explained' or 'error'.
  explain(derived_steps) {
    if (this.running) this.restart();
    return this.run({ type: 'explain', derived_steps });
  }

  // Proposes a 3NF or, with `bcnf`, a BCNF design for the input analysed
  // last: 'proposal' or 'error'.
  async propose(bcnf) {
    this.proposing += 1;
    const answer = await this.request({ type: 'propose', bcnf });
    if (answer.cancelled) return answer;
    this.proposing -= 1;
    if (answer.reason === 'memory') this.spent = true;
    return answer;
  }

  // The dependencies [start, start + count) of the explanation.
  page(start, count) {
    return this.request({ type: 'page', start, count });
  }

  // The result file's bytes of the input analysed last.
  result(crlf) {
    return this.request({ type: 'result', crlf });
  }

  // Practice (web/practice.h): the exercise of `seed` and `level`, 'exercise'
  // or 'error'; the answers checked, 'checked' or 'error'.
  exercise(seed, level) {
    return this.request({ type: 'exercise', seed, level });
  }

  check(seed, level, answers) {
    return this.request({ type: 'check', seed, level, answers });
  }

  async run(message, transfer = []) {
    this.running = true;
    const answer = await this.request(message, transfer);
    if (!answer.cancelled) this.running = false;
    if (answer.reason === 'memory') this.spent = true;
    return answer;
  }

  request(message, transfer = []) {
    const worker = this.ensure_worker();
    const id = this.next_id++;
    return new Promise((resolve) => {
      this.pending.set(id, resolve);
      worker.postMessage({ ...message, id }, transfer);
    });
  }

  ensure_worker() {
    if (this.worker === null) {
      this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
      this.worker.onmessage = (event) => this.answer(event.data.id, event.data);
      this.worker.onerror = (event) => {
        event.preventDefault();
        this.end_worker({ type: 'error', reason: 'start', message: event.message || 'worker error' });
      };
    }
    return this.worker;
  }

  answer(id, message) {
    const resolve = this.pending.get(id);
    if (resolve === undefined) return;
    this.pending.delete(id);
    resolve(message);
  }

  // Terminates the worker; every open request gets `message`.
  end_worker(message) {
    for (const [id, resolve] of this.pending) {
      this.pending.delete(id);
      resolve({ ...message, id });
    }
    this.running = false;
    this.proposing = 0;
    this.spent = false;
    if (this.worker !== null) this.worker.terminate();
    this.worker = null;
  }

  restart() {
    this.end_worker({ cancelled: true });
  }
}
