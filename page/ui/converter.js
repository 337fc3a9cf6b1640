// (placeholder) reference tables and unit converter
function initTables() {}
function initConv() {}
function tconv(v, f, t) { void f; void t; return v; }
