// Practice's random draws, all from a seeded source, so that one seed always gives
// the same questions (a worksheet can be printed again from its seed).

// A source of numbers in [0, 1) from a 32-bit seed (mulberry32).
export function seededRandom(seed) {
  let a = seed >>> 0;
  return function next() {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A whole number from lo to hi, both included.
export function randInt(rand, lo, hi) {
  return lo + Math.floor(rand() * (hi - lo + 1));
}

// One element of a non-empty list.
export function randPick(rand, list) {
  return list[Math.floor(rand() * list.length)];
}

// A shuffled copy (Fisher–Yates from the back).
export function randShuffle(rand, list) {
  const out = list.slice();
  for (let k = out.length - 1; k >= 1; k--) {
    const j = Math.floor(rand() * (k + 1));
    [out[k], out[j]] = [out[j], out[k]];
  }
  return out;
}
