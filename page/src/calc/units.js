// Units and constants as exact quantities: a unit symbol read (a whole symbol first,
// else an SI prefix and a unit that takes prefixes, either with a power such as
// "³") into its exact size in SI coherent units, its dimension and, for the atomic
// mass unit, the figures it is known to; a constant's typed name into its exact value.
import { CONSTANTS } from '../data/constants.js';
import { PREFIXES, UNIT_ROWS } from '../data/units.js';
import { decAdd, decDiv, decMake, decMul, decOf, decPowInt, decSub } from '../core/decimal.js';
import { NUM_SUP, parseNum } from '../core/notation.js';
import { sigfigs } from '../core/sigfigs.js';

// The base dimensions in the order of a dimension's counts.
const DIMENSIONS = ['L', 'M', 'T', 'I', '\u0398', 'N', 'J'];

// A dimension's text ("L-1 M T-2") as its seven counts.
function unitDims(text) {
  const d = [0, 0, 0, 0, 0, 0, 0];
  for (const part of text.split(' ').filter(Boolean)) {
    const m = /^([A-Z\u0398])(-?\d+)?$/.exec(part);
    d[DIMENSIONS.indexOf(m[1])] += m[2] ? Number(m[2]) : 1;
  }
  return d;
}

const UNITS_ROWS = new Map(UNIT_ROWS.map((r) => [r[0], r]));
const UNITS_SEEN = new Map();
const CONSTS_SEEN = new Map();

// { v, figures, rec }: the exact value of the constant with typed name id (a product
// of exact constants where the table cuts the value short), the significant figures
// it is known to (null when exact), and its record; null for an unknown name.
export function constValue(id) {
  if (CONSTS_SEEN.has(id)) return CONSTS_SEEN.get(id);
  const rec = CONSTANTS.find((c) => c.id === id);
  let r = null;
  if (rec) {
    const v = rec.product ? rec.product.map((n) => constValue(n).v).reduce(decMul) : decOf(parseNum(rec.plain));
    r = { v, figures: rec.exact ? null : sigfigs(parseNum(rec.plain)).n, rec };
  }
  CONSTS_SEEN.set(id, r);
  return r;
}

// The converter's factor of a unit in the data script, exactly, in SI coherent units.
function unitFromTable(symbol) {
  for (const q of Object.values(UNITS)) {
    if (q.base && Object.prototype.hasOwnProperty.call(q.u, symbol)) {
      return decMul(decOf(parseNum(String(q.u[symbol]))), unitOf(q.base).v);
    }
  }
  return null;
}

// The size a unit row gives: { v, figures }.
function unitSize(text, symbol) {
  if (text === 'UNITS') return { v: unitFromTable(symbol), figures: null };
  const [num, den] = text.split(' / ');
  let v = decOf(parseNum('1'));
  let figures = null;
  const take = (word, divide) => {
    const u = UNITS_ROWS.has(word) ? unitOf(word) : constValue(word);
    const x = u ? u.v : decOf(parseNum(word));
    if (u && u.figures !== null) figures = Math.min(figures === null ? Infinity : figures, u.figures);
    v = divide ? decDiv(v, x) : decMul(v, x);
  };
  num.split(' ').forEach((w) => take(w, false));
  if (den) den.split(' ').forEach((w) => take(w, true));
  return { v, figures };
}

// A whole unit symbol's record: { symbol, v, figures, dim, prefixes, offset }.
function unitWhole(symbol) {
  if (!UNITS_SEEN.has(symbol)) {
    const row = UNITS_ROWS.get(symbol);
    const size = unitSize(row[1], symbol);
    UNITS_SEEN.set(symbol, {
      symbol, v: size.v, figures: size.figures, dim: unitDims(row[2]), prefixes: !!row[3],
      offset: row[4] ? decOf(parseNum(row[4])) : null,
    });
  }
  return UNITS_SEEN.get(symbol);
}

// The unit a symbol names, as { symbol, v, figures, dim, prefixes, offset }: v its
// exact size in SI coherent units, figures those of a measured size (null when
// exact), dim its dimension's counts, offset the zero of a temperature scale (null
// for every other unit). A whole symbol is read first ("min" is the minute, "Pa" the
// pascal, "cd" nothing), then an SI prefix and a unit that takes prefixes ("mmol",
// "kPa", "µL"); a power in superscript digits may follow ("cm³"). null when the
// symbol names no unit. A product of symbols joined by "·" ("L·atm") is read too.
export function unitOf(symbol) {
  if (symbol.includes('\u00b7')) {
    const parts = symbol.split('\u00b7').map(unitOf);
    if (parts.some((u) => !u || u.offset)) return null;
    return parts.reduce((a, b) => ({
      symbol, v: decMul(a.v, b.v), dim: a.dim.map((d, i) => d + b.dim[i]), prefixes: false, offset: null,
      figures: a.figures === null ? b.figures : b.figures === null ? a.figures : Math.min(a.figures, b.figures),
    }));
  }
  const pow = /[\u207b\u2070\u00b9\u00b2\u00b3\u2074-\u2079]+$/.exec(symbol);
  if (pow) {
    const base = unitOf(symbol.slice(0, pow.index));
    const n = Number(Array.from(pow[0], (c) => NUM_SUP[c]).join(''));
    if (!base || base.offset || !Number.isInteger(n) || n === 0) return null;
    return {
      symbol, v: decPowInt(base.v, BigInt(n), 0), figures: base.figures, dim: base.dim.map((d) => d * n),
      prefixes: false, offset: null,
    };
  }
  if (UNITS_ROWS.has(symbol)) return unitWhole(symbol);
  for (const p of Object.keys(PREFIXES)) {
    if (!symbol.startsWith(p) || !UNITS_ROWS.has(symbol.slice(p.length))) continue;
    const u = unitWhole(symbol.slice(p.length));
    if (!u.prefixes) continue;
    return Object.assign({}, u, { symbol, v: decMul(u.v, decMake(false, 1n, PREFIXES[p], 1n, false)), prefixes: false });
  }
  return null;
}

// The exact value x in unit `from` written in unit `to` (two units of one dimension):
// through SI coherent units, a temperature scale's zero moved by its offset, so that
// 0 °C gives 273.15 K and 32 °F gives 0 °C.
export function unitConvert(x, from, to) {
  const f = unitOf(from);
  const t = unitOf(to);
  const si = decMul(f.offset ? decAdd(x, f.offset) : x, f.v);
  const y = decDiv(si, t.v);
  return t.offset ? decSub(y, t.offset) : y;
}
