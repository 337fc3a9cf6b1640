// Document helpers shared by the views: element lookups, escaping, elements.

// Element lookups: the first match, and every match as a true array.
export function $(sel, root) { return (root || document).querySelector(sel); }

export function $$(sel, root) { return Array.from((root || document).querySelectorAll(sel)); }

export function toolsEsc(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// One element of the given tag and class holding a text.
export function toolsEl(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  e.textContent = text;
  return e;
}
