// The quiz's random draws, all from Math.random.

// A shuffled copy (Fisher–Yates from the back); the argument is left as it was.
// Lists of zero or one element draw nothing.
export function shuf(list) {
  const out = list.slice();
  for (let k = out.length - 1; k >= 1; k--) {
    const j = Math.floor(Math.random() * (k + 1));
    const t = out[k];
    out[k] = out[j];
    out[j] = t;
  }
  return out;
}

// One element of a non-empty list, each with equal chance.
export function rnd(list) {
  return list[Math.floor(Math.random() * list.length)];
}
