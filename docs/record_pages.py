#!/usr/bin/env python3
"""Writes the reference's pages of the phone data records from the suite's table file
(suite/common/SuiteTables.table, through its one reader, cmake/suite_tables.py): each
table, its database file, its table class and record, and its columns. The build checks
every record against its table, so the members below are the records' own.

    record_pages.py <source tree> <output .dox>
"""
import sys

root, output = sys.argv[1], sys.argv[2]
sys.path.insert(0, f'{root}/cmake')
import suite_tables  # noqa: E402

try:
    suite = suite_tables.read(f'{root}/suite/common/SuiteTables.table')
except suite_tables.TableFileError as e:
    sys.exit(str(e))


def doxygen_text(text):
    # A meaning or heading as plain text in a table cell.
    return text.replace('\\', '\\\\').replace('|', '\\|').replace('<', '&lt;').replace('>', '&gt;')


pages = []
for t in suite.tables:
    name, file, record, table_class = t.name, suite.databases[t.database], t.record, t.table_class
    rows = [f' | {c.ordinal} | `{c.member}` | {c.member_type} | {c.name} | {c.sql} | '
            f'{doxygen_text(c.meaning)} |' for c in t.columns]
    pages.append(f'''/** \\class {record}
 One row of the table "{name}" in "&lt;common folder&gt;\\\\Data\\\\{file}", bound by column ordinal.
 Each column n has its value, its status `m_dwColumn<n>Status` and its length
 `m_dwColumn<n>Length`; the value is defined once the status is DBSTATUS_S_OK.
 A new record has an empty `m_strExtra`, a null `m_session` and undefined values; a copy
 shares `m_session` with one more reference. The table classes bind it; see @ref tables_page.

 | ordinal | member | type | column in the suite's table | SQL type | what the suite keeps there |
 |---|---|---|---|---|---|
{chr(10).join(rows)}
*/
/** \\var {record}::m_strExtra
 A text bound to no column: created empty, copied and freed with the record, else unused.
*/
/** \\var {record}::m_session
 A counted interface pointer, null in a new record, shared by copies; the library never
 calls through it.
*/
/** \\class {table_class}
 The table of {record} rows: `Open(session, L"{name}")` on a session of the database
 "{file}", then MoveFirst, MoveNext and the other moves of CRowset fill the record.
 `{table_class.split("::")[1]}(bool bFlag = true)` builds a closed table; `m_bFlag` is the application's
 flag, stored and copied and never read by the library. A copy-constructed table starts
 closed; an assigned-to table keeps its own cursor and takes the record and the flag.
*/''')

with open(output, 'w', encoding='utf-8') as f:
    f.write('\n'.join(pages) + '\n')
