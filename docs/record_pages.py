#!/usr/bin/env python3
"""Writes the reference's pages of the phone data records from their one sources: the
record headers (the members by column ordinal), the suite's table definitions (the
table, its database file and its columns) and the agents' pairing of record and table.

    record_pages.py <source tree> <output .dox>
"""
import os
import re
import sys

root, output = sys.argv[1], sys.argv[2]


def read(path):
    with open(f'{root}/{path}', encoding='utf-8') as f:
        return f.read()


definitions = read('suite/common/SuiteDatabases.cpp')
files = dict(re.findall(r'\{Database::(\w+), L"([^"]+)"\}', definitions))
tables = {}
for var, name, database, sql in re.findall(
        r'const SuiteTable (k\w+) = \{\s*L"(\w+)", Database::(\w+),\s*((?:L"[^"]*"\s*)+)\}', definitions):
    text = ''.join(re.findall(r'L"([^"]*)"', sql))
    columns = re.search(r'\((.*)\)\s*$', text).group(1).split(', ')
    tables[var] = (name, files[database], [c.split(' ', 1) for c in columns])

pairs = re.findall(r'KindOf<[\w:]+, (\w+)::(\w+), &suitecommon::(k\w+),', read('suite/agentprograms/KindWork.h'))
record_headers = [read(f'include/ROVezo/{name}') for name in sorted(os.listdir(f'{root}/include/ROVezo'))]
members = {'I4': ('m_nColumn{}', 'LONG'), 'WSTR': ('m_szColumn{}', 'WCHAR[{}]'),
           'DATE': ('m_dtColumn{}', 'DATE'), 'R8': ('m_dblColumn{}', 'double')}

pages = []
for space, table_class, var in pairs:
    name, file, columns = tables[var]
    header = next(h for h in record_headers if f'class ROVEZO_API {table_class}Accessor ' in h)
    values = []
    for block in re.findall(r'RECORD_VALUES\((.*?)\)\s*\n', header, re.S):
        values += re.findall(r'(I4|WSTR|DATE|R8)\((\d+)(?:, (\d+))?\)', block)
    rows = []
    for kind, ordinal, chars in values:
        member, ctype = members[kind]
        column, sqltype = columns[int(ordinal) - 1] if int(ordinal) <= len(columns) else ('-', '-')
        rows.append(f' | {ordinal} | `{member.format(ordinal)}` | {ctype.format(chars)} | {column} | {sqltype} |')
    record = f'{space}::{table_class}Accessor'
    pages.append(f'''/** \\class {record}
 One row of the table "{name}" in "&lt;common folder&gt;\\\\Data\\\\{file}", bound by column ordinal.
 Each column n has its value, its status `m_dwColumn<n>Status` and its length
 `m_dwColumn<n>Length`; the value is defined once the status is DBSTATUS_S_OK.
 A new record has an empty `m_strExtra`, a null `m_session` and undefined values; a copy
 shares `m_session` with one more reference. The table classes bind it; see @ref tables_page.

 | ordinal | member | type | column in the suite's table | SQL type |
 |---|---|---|---|---|
{chr(10).join(rows)}
*/
/** \\var {record}::m_strExtra
 A text bound to no column: created empty, copied and freed with the record, else unused.
*/
/** \\var {record}::m_session
 A counted interface pointer, null in a new record, shared by copies; the library never
 calls through it.
*/
/** \\class {space}::{table_class}
 The table of {record} rows: `Open(session, L"{name}")` on a session of the database
 "{file}", then MoveFirst, MoveNext and the other moves of CRowset fill the record.
 `{table_class}(bool bFlag = true)` builds a closed table; `m_bFlag` is the application's
 flag, stored and copied and never read by the library. A copy-constructed table starts
 closed; an assigned-to table keeps its own cursor and takes the record and the flag.
*/''')

with open(output, 'w', encoding='utf-8') as f:
    f.write('\n'.join(pages) + '\n')
