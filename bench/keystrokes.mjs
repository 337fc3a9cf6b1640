// Times keystrokes inside the page in headless Chromium: `input` events dispatched
// on one field whose value cycles through the given texts, so that every event
// recomputes something new. The browser coarsens performance.now() (to 100 µs for
// a file: page), so beside the single events' times this also gives blocks of ten
// events and all events timed as one block.
//
// Returns { single, blocks, batch }: the single events' times and the per-event
// times of the blocks of ten, both sorted (ms), and the mean of all events (ms).
export async function keystrokes(page, selector, typed, count) {
  const r = await page.evaluate(({ field, texts, events }) => {
    const el = document.querySelector(field);
    const fire = (i) => {
      el.value = texts[i % texts.length];
      el.dispatchEvent(new Event('input', { bubbles: true }));
    };
    for (let i = 0; i < 200; i++) fire(i); // warm-up
    const single = [];
    for (let i = 0; i < events; i++) {
      el.value = texts[i % texts.length];
      const ev = new Event('input', { bubbles: true });
      const t0 = performance.now();
      el.dispatchEvent(ev);
      single.push(performance.now() - t0);
    }
    const blocks = [];
    for (let j = 0; j < events; j += 10) {
      const t1 = performance.now();
      for (let i = j; i < j + 10; i++) fire(i);
      blocks.push((performance.now() - t1) / 10);
    }
    const t0 = performance.now();
    for (let i = 0; i < events; i++) fire(i);
    return { single, blocks, batch: (performance.now() - t0) / events };
  }, { field: selector, texts: typed, events: count });
  const sorted = (xs) => xs.slice().sort((a, b) => a - b);
  return { single: sorted(r.single), blocks: sorted(r.blocks), batch: r.batch };
}

// The q-quantile of sorted figures (the upper middle one for the median of an even count).
export function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
