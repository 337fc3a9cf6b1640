// Element lookups: the first match, and every match as a true array.
function $(sel, root) { return (root || document).querySelector(sel); }
function $$(sel, root) { return Array.from((root || document).querySelectorAll(sel)); }

// (placeholder) pane switching, fragment, Download menu
function openTab(key) { void key; }
function initShell() {}
