#!/usr/bin/env python3
"""Turns the DPCD row lists (data/dpcd_*.txt) into the C++ rows of the DPCD
register description.

A row list names one register per line and its bit fields on the lines below:

- 00000h "DPCD_REV" -- reg 1FF/0/3, flag 1:
  - bits 7:0 "Revision Number" -- 1FF/0/3, kind FF, show 30: 00h-0Fh "RESERVED"; 10h "DPCD r1.0"

A row may carry a second register record ("(second record "<name>", reg
D/E/C, flag f)" after its name), may add ", records as at <address>" to its
register record to use an earlier row's equal records, and may end in
"; fields as at <address>" to share an earlier row's field list. A field's texts follow its colon when its
show bits hold 20h: "<value>h "<text>"" entries joined by "; ", a run of one
text over "<first>h-<last>h", "every value "<text>"", or "texts as for bits
<m>:<l> of <address>" (or "bit <n> of <address>") to share a list written out
earlier; "(<N> texts; none from <XX>h)" says the list is shorter than the
field's values; a list of one empty text is the shared empty row. Lines that
start otherwise are comments.

Usage: dpcd_rows.py <output.cpp> <row list>...
"""
import re
import sys

ROW = re.compile(
    r'^- (?P<addr>[0-9A-F]{5})h "(?P<name>.*?)"'
    r'(?: \(second record "(?P<name2>.*?)", reg (?P<d2>[0-9A-F]+)/(?P<e2>[0-9A-F]+)/(?P<c2>\d+), flag (?P<f2>\d+)\))?'
    r' -- reg (?P<d>[0-9A-F]+)/(?P<e>[0-9A-F]+)/(?P<c>\d+), flag (?P<f>\d+)'
    r'(?:, records as at (?P<recat>[0-9A-F]{5})h)?'
    r'(?:(?P<colon>:)|; fields as at (?P<asat>[0-9A-F]{5})h)$')
FIELD = re.compile(
    r'^  - (?:bits (?P<msb>\d+):(?P<lsb>\d+)|bit (?P<bit>\d+)) "(?P<name>.*?)" -- '
    r'(?P<d>[0-9A-F]+)/(?P<e>[0-9A-F]+)/(?P<c>\d+), kind (?P<k>-?[0-9A-F]+), show (?P<s>[0-9A-F]+)'
    r'(?:, mark (?P<m>-?[0-9A-F]+))?(?:: (?P<texts>.*))?$')
TEXTS_AS = re.compile(r'^texts as for (?:bits (?P<msb>\d+):(?P<lsb>\d+)|bit (?P<bit>\d+)) of (?P<addr>[0-9A-F]{5})h$')
EVERY = re.compile(r'^every value "(?P<text>.*)"$')
ENTRY = re.compile(r'(?P<a>[0-9A-F]{2})h(?:-(?P<b>[0-9A-F]{2})h)? "')
# What may follow the closing quote of a text.
AFTER_TEXT = re.compile(r'"(?=; [0-9A-F]{2}h|$| \(\d+ texts; none from [0-9A-F]{2}h\)$)')
SHORT = re.compile(r' \((?P<n>\d+) texts; none from (?P<x>[0-9A-F]{2})h\)$')

SHOW_TEXTS = 0x20


class Fail(Exception):
    pass


def parse_texts(listing, width):
    """The text array of a written-out list."""
    count = None
    m = SHORT.search(listing)
    if m:
        count = int(m.group('n'))
        if int(m.group('x'), 16) != count:
            raise Fail('text count and first value without text disagree')
        listing = listing[:m.start()]
    m = EVERY.match(listing)
    if m:
        return [m.group('text')] * (count or (1 << width))
    texts = []
    pos = 0
    while pos < len(listing):
        m = ENTRY.match(listing, pos)
        if not m:
            raise Fail('bad text entry at "%s"' % listing[pos:pos + 30])
        end = AFTER_TEXT.search(listing, m.end())
        if not end:
            raise Fail('unterminated text at "%s"' % listing[pos:pos + 30])
        first = int(m.group('a'), 16)
        last = int(m.group('b') or m.group('a'), 16)
        if first != len(texts) or last < first:
            raise Fail('texts out of order at %02Xh' % first)
        texts.extend([listing[m.end():end.start()]] * (last - first + 1))
        pos = end.end()
        if listing.startswith('; ', pos):
            pos += 2
    expected = count if count is not None else (1 << width)
    if len(texts) != expected or len(texts) > (1 << width):
        raise Fail('%d texts for a field of %d bits' % (len(texts), width))
    return texts


def c_string(text):
    out = []
    for ch in text.encode('utf-8'):
        c = chr(ch)
        if c in '"\\':
            out.append('\\' + c)
        elif 32 <= ch < 127:
            out.append(c)
        else:
            out.append('\\%03o' % ch)
    return '"' + ''.join(out) + '"'


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    rows = []          # dicts in file order
    by_addr = {}
    text_arrays = []   # lists of texts
    for path in argv[2:]:
        with open(path, encoding='utf-8') as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip('\n').rstrip('\r')
                try:
                    m = ROW.match(line)
                    if m:
                        addr = int(m.group('addr'), 16)
                        if rows and addr <= rows[-1]['addr']:
                            raise Fail('address %05Xh not above the row before' % addr)
                        records = [(m.group('d'), m.group('e'), m.group('c'), m.group('f'), m.group('name'))]
                        if m.group('name2') is not None:
                            records.append((m.group('d2'), m.group('e2'), m.group('c2'), m.group('f2'),
                                            m.group('name2')))
                        row = {'addr': addr, 'records': records, 'fields': [], 'asat': None, 'recat': None}
                        if m.group('recat'):
                            ref = by_addr.get(int(m.group('recat'), 16))
                            if not ref:
                                raise Fail('records as at an unknown row')
                            ref = ref['recat'] or ref
                            if ref['records'] != records:
                                raise Fail('records as at a row whose records differ')
                            row['recat'] = ref
                        if m.group('asat'):
                            ref = by_addr.get(int(m.group('asat'), 16))
                            if not ref:
                                raise Fail('fields as at an unknown row')
                            row['asat'] = ref['asat'] or ref
                        rows.append(row)
                        by_addr[addr] = row
                        continue
                    m = FIELD.match(line)
                    if m:
                        if not rows or rows[-1]['asat']:
                            raise Fail('a field without its row')
                        msb = int(m.group('msb') or m.group('bit'))
                        lsb = int(m.group('lsb') or m.group('bit'))
                        if not 0 <= lsb <= msb <= 7:
                            raise Fail('bits outside the register byte')
                        show = int(m.group('s'), 16)
                        field = {'d': m.group('d'), 'e': m.group('e'), 'c': m.group('c'), 'msb': msb,
                                 'lsb': lsb, 'kind': int(m.group('k'), 16), 'show': show,
                                 'mark': int(m.group('m') or '0', 16), 'name': m.group('name'),
                                 'texts': None, 'written': False}
                        listing = m.group('texts')
                        if (show & SHOW_TEXTS) and listing is None:
                            raise Fail('a field with texts lists none')
                        if not (show & SHOW_TEXTS) and listing is not None:
                            raise Fail('texts for a field that shows none')
                        if listing is not None:
                            t = TEXTS_AS.match(listing)
                            if t:
                                ref = by_addr.get(int(t.group('addr'), 16))
                                rmsb = int(t.group('msb') or t.group('bit'))
                                rlsb = int(t.group('lsb') or t.group('bit'))
                                src = ref and next((x for x in (ref['asat'] or ref)['fields']
                                                    if x['msb'] == rmsb and x['lsb'] == rlsb and x['written']),
                                                   None)
                                if not src:
                                    raise Fail('texts as for a field not written out')
                                field['texts'] = src['texts']
                            else:
                                texts = parse_texts(listing, msb - lsb + 1)
                                if texts != ['']:
                                    text_arrays.append(texts)
                                    field['texts'] = len(text_arrays) - 1
                                field['written'] = True
                        rows[-1]['fields'].append(field)
                        continue
                    if line.startswith('- ') or line.startswith('  - '):
                        raise Fail('not a row or field line')
                except Fail as e:
                    sys.stderr.write('%s:%d: %s\n' % (path, number, e))
                    return 1
    for row in rows:
        if not row['asat'] and not row['fields']:
            sys.stderr.write('row %05Xh has no field\n' % row['addr'])
            return 1

    out = ['// Generated by engine/protocols/dpaux/dpcd_rows.py from the DPCD row lists; do not edit.',
           '#include "engine/protocols/dpaux/DpcdRowData.h"', '', 'namespace {', '',
           'const DpcdValueTexts kEmptyText[] = {{""}};']
    for i, texts in enumerate(text_arrays):
        out.append('const DpcdValueTexts kTexts%d[] = {' % i)
        out.extend('    {%s},' % c_string(t) for t in texts)
        out.append('};')
    end = '    {0, 0, 0, -1, -1, -1, -1, -1, -1, 0, "", kEmptyText, 1},'
    for row in rows:
        a = row['addr']
        if not row['recat']:
            out.append('const DpcdRegisterRecord kRecords%05X[] = {' % a)
            for d, e, c, f, name in row['records']:
                out.append('    {0x%s, 0x%s, %s, %s, %s},' % (d, e, c, f, c_string(name)))
            out.append('};')
        if row['asat']:
            continue
        out.append('const DpcdFieldRecord kFields%05X[] = {' % a)
        for fl in row['fields']:
            if fl['texts'] is None:
                texts, count = 'kEmptyText', 1
            else:
                texts, count = 'kTexts%d' % fl['texts'], len(text_arrays[fl['texts']])
            out.append('    {0x%s, 0x%s, %s, 0, 0, %d, %d, %d, %d, 0x%X, %s, %s, %d},' % (
                fl['d'], fl['e'], fl['c'], fl['msb'], fl['lsb'], fl['mark'], fl['kind'], fl['show'],
                c_string(fl['name']), texts, count))
        out.append(end)
        out.append('};')
    out += ['', '} // namespace', '', 'const DpcdRegisterEntry kDpcdRows[] = {']
    for row in rows:
        fields = row['asat']['addr'] if row['asat'] else row['addr']
        records = row['recat']['addr'] if row['recat'] else row['addr']
        out.append('    {0x%05X, %d, kRecords%05X, kFields%05X},' % (row['addr'], len(row['records']), records,
                                                                   fields))
    out += ['};', 'const int kDpcdRowCount = %d;' % len(rows), '']
    with open(argv[1], 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
