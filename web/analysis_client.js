// The page's side of the worker: one analysis at a time. A new analysis
// while one runs terminates that worker and starts a fresh one, so that an
// edit always cancels a long run; the requests of the cancelled run are
// answered with {cancelled: true}.

export class AnalysisClient {
  constructor() {
    this.worker = null;
    this.next_id = 1;
    this.pending = new Map(); // id -> {resolve, type}
    this.running = false; // an analysis is under way in the worker
  }

  // Resolves to the worker's 'analysed' or 'error' message, or to
  // {cancelled: true} when a later analysis replaced this one.
  analyse(bytes, display) {
    if (this.running) this.restart();
    this.running = true;
    return this.request({ type: 'analyse', bytes, display }, [bytes.buffer]).then((answer) => {
      if (!answer.cancelled) this.running = false;
      return answer;
    });
  }

  // The dependencies [start, start + count) of the last analysis.
  page(start, count) {
    return this.request({ type: 'page', start, count });
  }

  // The result file's bytes of the last analysis.
  result(crlf) {
    return this.request({ type: 'result', crlf });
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
        this.fail_all({ type: 'error', reason: 'start', message: event.message || 'worker error' });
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

  fail_all(message) {
    for (const [id, resolve] of this.pending) {
      this.pending.delete(id);
      resolve({ ...message, id });
    }
    this.running = false;
    if (this.worker !== null) this.worker.terminate();
    this.worker = null;
  }

  restart() {
    this.fail_all({ cancelled: true });
  }
}
