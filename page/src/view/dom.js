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

// What a screen reader hears on a change: the tools' outputs are not live regions,
// so their steps and tables are read only when visited; each pane has a hidden
// status line (`say`, role "status") that is given a copy of the output's answer
// line or error, `line` (none: it is emptied). The copy keeps the line's elements,
// so a power is still read "to the power".
export function shellSay(say, line) {
  $(say).replaceChildren(...(line ? Array.from(line.childNodes, function (n) { return n.cloneNode(true); }) : []));
}

// A field whose text cannot be worked out is marked invalid and described by the
// output that holds its error; a good one loses both.
export function toolsInvalid(field, out, bad) {
  if (bad) {
    field.setAttribute('aria-invalid', 'true');
    field.setAttribute('aria-describedby', out.id);
  } else {
    field.removeAttribute('aria-invalid');
    field.removeAttribute('aria-describedby');
  }
}
