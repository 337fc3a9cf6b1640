// Exact fractions { n, d } (BigInts, d > 0) for the tests' own independent
// evaluators, which must not use the page's arithmetic.
export const abs = (x) => (x < 0n ? -x : x);
export const p10 = (k) => 10n ** BigInt(k);
export const frac = (n, d) => (d < 0n ? { n: -n, d: -d } : { n, d });
export const add = (a, b) => frac(a.n * b.d + b.n * a.d, a.d * b.d);
export const sub = (a, b) => frac(a.n * b.d - b.n * a.d, a.d * b.d);
export const mul = (a, b) => frac(a.n * b.n, a.d * b.d);
export const div = (a, b) => frac(a.n * b.d, a.d * b.n);
