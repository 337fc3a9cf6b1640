#!/usr/bin/env python3
"""Checks the constants of the page's data script against CODATA 2018 as
Debian's python3-scipy carries it (scipy.constants.physical_constants).

Every value and every standard uncertainty is read from page/data.js as the
decimal its text writes (digit groups, "× 10<sup>−31</sup>", "…" for a value cut
short) and compared as an exact decimal, never as a float: a value in full must
equal CODATA's, a value cut short must be CODATA's cut at the last shown digit,
and the molar volume, shown rounded, CODATA's rounded there. An uncertainty must
equal CODATA's and be written like its value: the same power of ten, the same
decimal places in the same digit groups. The exact constants must have no
uncertainty in CODATA, and the table of uncertainties must cover exactly the
constants that are not exact.

Then every compared text is planted with one wrong digit in turn, and each must
be caught: the check cannot pass by comparing nothing.

Usage: codata_check.py [path/to/data.js]; exits non-zero on any disagreement.
"""
import re
import sys
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP
from fractions import Fraction
from pathlib import Path

try:
    from scipy import __version__ as scipy_version
    from scipy.constants import physical_constants
except ImportError:
    sys.exit('codata_check: python3-scipy is missing (./test.sh installs it)')

# The page's name of a constant: its CODATA name, the size of the page's unit in
# CODATA's unit, and how its value is shown ('full', or 'rounded' for a value
# shown with fewer digits; a text ending in "…" is cut).
CODATA = {
    'Avogadro constant': ('Avogadro constant', 1, 'full'),
    'Gas constant': ('molar gas constant', 1, 'full'),
    'Boltzmann constant': ('Boltzmann constant', 1, 'full'),
    'Elementary charge': ('elementary charge', 1, 'full'),
    'Faraday constant': ('Faraday constant', 1, 'full'),
    'Planck constant': ('Planck constant', 1, 'full'),
    'Speed of light in vacuum': ('speed of light in vacuum', 1, 'full'),
    'Electron mass': ('electron mass', 1, 'full'),
    'Proton mass': ('proton mass', 1, 'full'),
    'Neutron mass': ('neutron mass', 1, 'full'),
    'Atomic mass constant (dalton)': ('atomic mass constant', 1, 'full'),
    'Bohr radius': ('Bohr radius', 1, 'full'),
    'Rydberg constant': ('Rydberg constant', 1, 'full'),
    'Vacuum permittivity': ('vacuum electric permittivity', 1, 'full'),
    'Standard acceleration of gravity': ('standard acceleration of gravity', 1, 'full'),
    # CODATA gives m³/mol; the page L/mol.
    'Molar volume of ideal gas, 0 \u00b0C and 1 atm (STP)':
        ('molar volume of ideal gas (273.15 K, 101.325 kPa)', Decimal('0.001'), 'rounded'),
}
# Not CODATA entries: the uncertainty table says "—" for them.
NOT_CODATA = {'Ion product of water (25 \u00b0C)', 'Specific heat of liquid water'}
# Products of exact constants, shown cut short: R = N_A k_B and F = N_A e.
PRODUCTS = {'Gas constant': ('Avogadro constant', 'Boltzmann constant'),
            'Faraday constant': ('Avogadro constant', 'Elementary charge')}

STRING = r"'(?:[^'\\]|\\.)*'"


def js_string(token):
    if '\\' in token:
        raise ValueError(f'an escape in {token}: read only plain texts')
    return token[1:-1]


def read_data(text):
    """CONST as a list of (name, value, exact) and UNC as a dict."""
    const = re.search(r'^const CONST = \[\n(.*?)^\];', text, re.S | re.M)
    unc = re.search(r'^const UNC = \{\n(.*?)^\};', text, re.S | re.M)
    if not const or not unc:
        raise ValueError('CONST or UNC not found in the data script')
    rows = []
    for line in const.group(1).splitlines():
        fields = re.findall(STRING + r'|true|false', line)
        if len(fields) != 6:
            raise ValueError(f'not a record of six fields: {line}')
        rows.append((js_string(fields[0]), js_string(fields[2]), fields[4] == 'true'))
    table = {}
    for line in unc.group(1).splitlines():
        m = re.fullmatch(rf'\s*({STRING}): ({STRING}),', line)
        if not m:
            raise ValueError(f'not a name and a text: {line}')
        table[js_string(m.group(1))] = js_string(m.group(2))
    return rows, table


SHOWN = re.compile(r'(\d{1,3}(?: \d{3})*)(?:\.(\d{1,4}(?: \d{1,4})*))?(\u2026)?'
                   r'(?: \u00d7 10<sup>(\u2212?\d+)</sup>)? ?')


def shown(text):
    """(the decimal written, cut short, the fraction's digit groups, the exponent)."""
    m = SHOWN.fullmatch(text)
    if not m:
        raise ValueError(f'not a shown number: {text!r}')
    whole, frac, cut, exp = m.groups()
    frac = frac or ''
    exp = int(exp.replace('\u2212', '-')) if exp else 0
    digits = whole.replace(' ', '') + ('.' + frac.replace(' ', '') if frac else '')
    return Decimal(digits).scaleb(exp), bool(cut), [len(g) for g in frac.split(' ') if g], exp


def codata(name):
    key, scale, how = CODATA[name]
    value, _, unc = physical_constants[key]
    # The shortest text of CODATA's double is the decimal CODATA writes: every
    # entry has at most 15 significant digits.
    return Decimal(repr(value)) / scale, Decimal(repr(unc)) / scale, how


def at_places(x, places, rounding):
    return x.quantize(Decimal(1).scaleb(-places), rounding=rounding)


def check_value(name, text, problems):
    x, cut, groups, exp = shown(text)
    want, _, how = codata(name)
    places = sum(groups) - exp
    if cut:
        if at_places(want, places, ROUND_DOWN) != x:
            problems.append(f'{name}: {text!r} is not CODATA {want} cut short')
    elif how == 'rounded':
        if at_places(want, places, ROUND_HALF_UP) != x:
            problems.append(f'{name}: {text!r} is not CODATA {want} rounded')
    elif x != want:
        problems.append(f'{name}: {text!r} is not CODATA {want}')


def check_uncertainty(name, value_text, text, problems):
    u, cut, groups, exp = shown(text)
    _, want, _ = codata(name)
    _, _, value_groups, value_exp = shown(value_text)
    if u != want or cut:
        problems.append(f'{name}: uncertainty {text!r} is not CODATA {want}')
    if (groups, exp) != (value_groups, value_exp) or not text.startswith('0.'):
        problems.append(f'{name}: uncertainty {text!r} is not written like the value {value_text!r}')


def check_product(name, value_text, values, problems):
    x, cut, groups, exp = shown(value_text)
    a, b = (Fraction(shown(values[n])[0]) for n in PRODUCTS[name])
    product = a * b
    places = sum(groups) - exp
    truncated = Fraction(int(product * 10 ** places), 10 ** places)
    if not cut or Fraction(x) != truncated:
        problems.append(f'{name}: {value_text!r} is not the exact product of its constants cut short')


def check(rows, unc):
    """Every disagreement, as a list of texts."""
    problems = []
    values = {name: value for name, value, _ in rows}
    for name, value, exact in rows:
        if name in CODATA:
            check_value(name, value, problems)
            _, codata_unc, _ = codata(name)
            if exact and codata_unc != 0:
                problems.append(f'{name}: marked exact, but CODATA gives it an uncertainty')
        elif name not in NOT_CODATA:
            problems.append(f'{name}: neither compared nor known as no CODATA entry')
        if name in PRODUCTS:
            check_product(name, value, values, problems)
        if exact:
            if name in unc:
                problems.append(f'{name}: exact, yet an uncertainty {unc[name]!r}')
            continue
        text = unc.get(name)
        if text is None:
            problems.append(f'{name}: no uncertainty')
        elif name in NOT_CODATA or CODATA[name][2] == 'rounded':
            if text != '\u2014':
                problems.append(f'{name}: {text!r} for a conventional or derived value, not "\u2014"')
        else:
            check_uncertainty(name, value, text, problems)
    for name in unc.keys() - values.keys():
        problems.append(f'{name}: an uncertainty for no constant')
    return problems


def plantings(rows, unc):
    """Copies of the data, each with one wrong digit in one compared text."""
    def wrong(text):
        # the last digit before the power of ten, one up
        i = max(j for j, c in enumerate(text.split(' \u00d7')[0]) if c.isdigit())
        return text[:i] + str((int(text[i]) + 1) % 10) + text[i + 1:]
    for k, (name, value, exact) in enumerate(rows):
        if name in CODATA:
            planted = list(rows)
            planted[k] = (name, wrong(value), exact)
            yield f'value of {name}', planted, unc
    for name, text in unc.items():
        if text != '\u2014':
            yield f'uncertainty of {name}', rows, {**unc, name: wrong(text)}


def main():
    path = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / 'page' / 'data.js')
    rows, unc = read_data(path.read_text(encoding='utf-8'))
    # CODATA 2018, not a later adjustment (2022 changed the electron mass).
    if physical_constants['electron mass'] != (9.1093837015e-31, 'kg', 2.8e-40):
        sys.exit(f'codata_check: scipy {scipy_version} does not carry CODATA 2018')
    problems = check(rows, unc)
    for p in problems:
        print('FAIL', p)
    compared = sum(name in CODATA for name, _, _ in rows)
    measured = sum(t != '\u2014' for t in unc.values())
    print(f'{compared} values and {measured} uncertainties against CODATA 2018 (scipy {scipy_version})')
    missed = [what for what, r, u in plantings(rows, unc) if not check(r, u)]
    for what in missed:
        print('FAIL a wrong digit planted in the', what, 'was not caught')
    if not missed:
        print(f'{sum(1 for _ in plantings(rows, unc))} planted wrong digits, each caught')
    sys.exit(1 if problems or missed else 0)


if __name__ == '__main__':
    main()
