// (placeholder) counter, rounding tool, calculator
function initSF() {}
function initCalc() {}
