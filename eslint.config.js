// ESLint over the page's scripts, the tests, the benchmarks and the docs' script;
// ./test.sh runs it under the label lint and any finding fails. The stylistic
// rules keep the formatting (`npx eslint --fix .` applies them).
//
// The page's scripts are linted as the page runs them:
//   page/data.js     a plain script; its top-level constants are the page's
//                    globals CONST, CONV and UNITS (and UNC), which the UI
//                    modules read.
//   page/src/**.js   the UI script's ES modules, which the build bundles with
//                    esbuild into the one strict function of the UI script
//                    (page/ui.js, a template, is not linted itself). They see the
//                    browser and the data script's names, and what they import.
// The tests, benchmarks and docs run in Node and drive the page through
// Playwright: browser globals are allowed only in functions handed to the page
// (page.evaluate and the like, or written into page code as `${fn}`), Node's only
// outside them.
import fs from 'node:fs';
import path from 'node:path';
import js from '@eslint/js';
import stylistic from '@stylistic/eslint-plugin';
import globals from 'globals';
import { PAGE_DIR } from './tests/node/load.mjs';

const DATA_LANGUAGE = { ecmaVersion: 'latest', sourceType: 'script' };

const readonly = (names) => Object.fromEntries(names.map((name) => [name, 'readonly']));

// The names the data script declares at its top level.
const DATA_NAMES = [...fs.readFileSync(path.join(PAGE_DIR, 'data.js'), 'utf8').matchAll(/^const ([\w$]+)/gm)]
  .map((m) => m[1]);
const DATA = { declared: DATA_NAMES };

// Globals of the page alone (the browser's and the data script's), and of Node alone.
const PAGE_ONLY = new Set([...DATA.declared,
  ...Object.keys(globals.browser).filter((n) => !(n in globals.node) && !(n in globals.builtin))]);
const NODE_ONLY = new Set(Object.keys(globals.node).filter((n) => !(n in globals.browser) && !(n in globals.builtin)));
// Calls whose function arguments run in the page: Playwright's, and the browser
// tests' readPane.
const PAGE_CALLS = new Set(['evaluate', 'evaluateHandle', '$eval', '$$eval', 'waitForFunction', 'addInitScript',
  'readPane']);

const isFunction = (node) => ['ArrowFunctionExpression', 'FunctionExpression', 'FunctionDeclaration']
  .includes(node?.type);

const vql = {
  rules: {
    // Marks the names given as used: a script's names that other scripts use.
    exported: {
      meta: { schema: [{ type: 'array', items: { type: 'string' } }] },
      create: (context) => ({
        Program(program) {
          for (const name of context.options[0] ?? []) context.sourceCode.markVariableAsUsed(name, program);
        },
      }),
    },
    // Browser globals only in code that runs in the page, Node's only outside it.
    'page-side': {
      meta: {
        messages: {
          page: "'{{name}}' exists only in the page: use it in a function that runs there (page.evaluate...)",
          node: "'{{name}}' does not exist in the page, where this function runs",
        },
      },
      create(context) {
        const { sourceCode } = context;
        const pageFunctions = [];
        const addPageFunction = (node) => {
          if (isFunction(node)) {
            pageFunctions.push(node);
            return;
          }
          if (node.type !== 'Identifier') return;
          let variable;
          for (let scope = sourceCode.getScope(node); scope && !variable; scope = scope.upper) {
            variable = scope.set.get(node.name);
          }
          const def = variable?.defs[0];
          if (def?.type === 'FunctionName') pageFunctions.push(def.node);
          else if (def?.type === 'Variable' && isFunction(def.node.init)) pageFunctions.push(def.node.init);
        };
        const inPage = (id) => pageFunctions.some((f) => f.range[0] <= id.range[0] && id.range[1] <= f.range[1]);
        return {
          CallExpression(node) {
            const callee = node.callee.type === 'MemberExpression' ? node.callee.property : node.callee;
            if (PAGE_CALLS.has(callee.name)) node.arguments.forEach(addPageFunction);
          },
          TemplateLiteral(node) {
            node.expressions.forEach(addPageFunction);
          },
          'Program:exit'() {
            const global = sourceCode.scopeManager.globalScope;
            for (const variable of global.variables) {
              const side = PAGE_ONLY.has(variable.name) ? 'page' : NODE_ONLY.has(variable.name) ? 'node' : '';
              if (!side || variable.defs.length > 0) continue;
              for (const { identifier } of variable.references) {
                if (inPage(identifier) !== (side === 'page')) {
                  context.report({ node: identifier, messageId: side, data: { name: variable.name } });
                }
              }
            }
          },
        };
      },
    },
  },
};

export default [
  { ignores: ['build/', 'page/ui.js'] },
  js.configs.recommended,
  stylistic.configs.customize({ indent: 2, quotes: 'single', semi: true, arrowParens: true, braceStyle: '1tbs' }),
  {
    // Tuned to the code as written: "it's" in double quotes, short statements
    // sharing a line, quoted keys where the data reads better so, continued lines
    // and ternaries laid out by hand, and trailing comments aligned.
    rules: {
      '@stylistic/quotes': ['error', 'single', { avoidEscape: true, allowTemplateLiterals: 'always' }],
      '@stylistic/max-statements-per-line': 'off',
      '@stylistic/quote-props': 'off',
      '@stylistic/indent-binary-ops': 'off',
      '@stylistic/multiline-ternary': 'off',
      '@stylistic/no-multi-spaces': ['error', { ignoreEOLComments: true }],
    },
  },
  {
    plugins: { vql },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-implicit-globals': 'error',
      'no-shadow': 'error',
      // `catch (e)` with e unused is allowed: the page's scripts write it so.
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      'eqeqeq': 'error',
      'prefer-const': 'error',
    },
  },
  {
    // The data script's tables are read by the UI modules.
    files: ['page/data.js'],
    languageOptions: DATA_LANGUAGE,
    rules: { 'vql/exported': ['error', DATA.declared] },
  },
  {
    files: ['page/src/**/*.js'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.browser, ...readonly(DATA.declared) },
    },
  },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser, ...readonly(DATA.declared) },
    },
    rules: { 'vql/page-side': 'error' },
  },
];
