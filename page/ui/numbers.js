// (placeholder) number engine
function parseNum(text) { void text; return null; }
function val(p) { void p; return 0; }
function sigfigs(p) { void p; return { n: 1, ambig: false, why: [] }; }
function decimals(p) { void p; return 0; }
function dplace(p) { void p; return 0; }
function pl(d) { return String(d); }
function sciOf(x, n) { void n; return String(x); }
function roundSig(x, n) { void n; return String(x); }
function addRound(r, d) { void d; return String(r); }
