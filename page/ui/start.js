// uses: shell, numbers, expr, tools, converter, quiz
// Start-up, each step complete before the next: the reference tables, the counter
// and rounding tool, the calculator, the converter, the quiz button, then the
// tabs, the fragment, the Download menu, and last the script hook.
initTables();
initSF();
initCalc();
initConv();
initQuiz();
initShell();
window.CU = {
  _t: { parseNum: parseNum, sigfigs: sigfigs, roundSig: roundSig, decimals: decimals, val: val, QG: QG, tconv: tconv },
  open: openTab,
  expr: exprEval,
};
