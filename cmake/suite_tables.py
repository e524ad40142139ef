#!/usr/bin/env python3
"""The reader of the suite's table file (suite/common/SuiteTables.table) and the writer of
the headers made from it: the suite's tables (SuiteTables.h) and the simulated phone's
text limits (TextLimits.h).

    suite_tables.py <table file> <tables header> <limits header>

The reader is strict: a line that is not blank, a comment or a well-formed row, a column
out of order, a width on a type without one, a name used twice: each stops with the line
and the reason, so that nothing in the file is silently dropped. The header is written
only when its text changes, so that an unchanged table rebuilds nothing.
"""
import re
import sys
from dataclasses import dataclass, field

# What each SQL type is in a record: the member's prefix and its C++ type ({} the width
# plus the terminator).
SQL_TYPES = {
    'INTEGER': ('m_nColumn', 'LONG', 'Integer'),
    'VARCHAR': ('m_szColumn', 'WCHAR[{}]', 'Varchar'),
    'DATETIME': ('m_dtColumn', 'DATE', 'DateTime'),
    'REAL': ('m_dblColumn', 'double', 'Real'),
}
FIELDS = {'database': 2, 'table': 3, 'column': 6, 'limit': 3}
NAME = re.compile(r'[A-Z][A-Za-z0-9]*$')


@dataclass
class Column:
    ordinal: int
    name: str
    sql_type: str
    width: int  # VARCHAR's characters; 0 for the other types
    heading: str
    meaning: str

    @property
    def sql(self):
        return self.sql_type + (f'({self.width})' if self.width else '')

    @property
    def declaration(self):
        return f'{self.name} {self.sql}'

    @property
    def member(self):
        return f'{SQL_TYPES[self.sql_type][0]}{self.ordinal}'

    @property
    def member_type(self):
        return SQL_TYPES[self.sql_type][1].format(self.width + 1)


@dataclass
class Table:
    name: str
    database: str
    table_class: str  # with its namespace: PimMdb::CPhonebook
    columns: list = field(default_factory=list)

    @property
    def record(self):
        return self.table_class + 'Accessor'

    @property
    def create_sql_lines(self):
        # The CREATE TABLE text, one column a line.
        last = len(self.columns) - 1
        return [f'CREATE TABLE IF NOT EXISTS {self.name} ('] + [
            c.declaration + (')' if i == last else ', ') for i, c in enumerate(self.columns)]


@dataclass
class Limit:
    name: str
    chars: int
    column: Column
    table: str


@dataclass
class Suite:
    databases: dict = field(default_factory=dict)  # name: file
    tables: list = field(default_factory=list)
    limits: list = field(default_factory=list)


class TableFileError(Exception):
    pass


def read(path):
    suite = Suite()
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    for number, line in enumerate(lines, 1):
        text = line.strip()
        if not text or text.startswith('#'):
            continue

        def fail(why):
            raise TableFileError(f'{path}:{number}: {why}: {text}')

        cells = [c.strip() for c in text.split('|')]
        kind, values = cells[0], cells[1:]
        if kind not in FIELDS:
            fail('not a row of the table file (database, table, column or limit)')
        if len(values) != FIELDS[kind]:
            fail(f'a {kind} row has {FIELDS[kind]} fields')
        if kind == 'database':
            name, file = values
            if not NAME.match(name) or name in suite.databases:
                fail('a database needs a new name')
            if not re.match(r'[A-Za-z0-9]+\.db$', file) or file in suite.databases.values():
                fail('a database needs a file of its own, named <name>.db')
            suite.databases[name] = file
        elif kind == 'table':
            name, database, table_class = values
            if not NAME.match(name) or any(t.name == name for t in suite.tables):
                fail('a table needs a new name')
            if database not in suite.databases:
                fail('the table\'s database has no row above it')
            if not re.match(r'[A-Za-z][A-Za-z0-9]*::C[A-Za-z0-9]+$', table_class) or any(
                    t.table_class == table_class for t in suite.tables):
                fail('a table needs a table class of its own, as Namespace::CName')
            suite.tables.append(Table(name, database, table_class))
        elif kind == 'limit':
            name, chars, column = values
            if not NAME.match(name) or any(limit.name == name for limit in suite.limits):
                fail('a limit needs a new name')
            table_name, _, column_name = column.partition('.')
            table = next((t for t in suite.tables if t.name == table_name), None)
            target = next((c for c in table.columns if c.name == column_name), None) if table else None
            if not target or target.sql_type != 'VARCHAR':
                fail('a limit names a VARCHAR column above it, as Table.Column')
            if not re.match(r'[1-9][0-9]{0,3}$', chars) or int(chars) > target.width:
                fail(f'a limit is a number of characters from 1 to the column\'s width, {target.width}')
            suite.limits.append(Limit(name, int(chars), target, table.name))
        else:
            ordinal, name, sql_type, width, heading, meaning = values
            if not suite.tables or suite.limits:
                fail('a column needs its table row above it, and the limits come after every table')
            table = suite.tables[-1]
            if ordinal != str(len(table.columns) + 1):
                fail(f'the next column of {table.name} is number {len(table.columns) + 1}')
            if not NAME.match(name) or any(c.name == name for c in table.columns):
                fail(f'a column needs a name new in {table.name}')
            if sql_type not in SQL_TYPES:
                fail('the SQL type is one of ' + ', '.join(SQL_TYPES))
            if sql_type == 'VARCHAR' and not re.match(r'[1-9][0-9]{0,3}$', width):
                fail('a VARCHAR column needs a width from 1 to 9999')
            if sql_type != 'VARCHAR' and width:
                fail(f'only VARCHAR has a width, {sql_type} none')
            if not meaning:
                fail('a column needs its meaning')
            if not all(' ' <= ch <= '~' for ch in heading + meaning):
                fail('headings and meanings are printable ASCII')
            table.columns.append(Column(int(ordinal), name, sql_type, int(width or 0), heading, meaning))
    for table in suite.tables:
        if not table.columns:
            raise TableFileError(f'{path}: the table {table.name} has no columns')
    if not suite.tables:
        raise TableFileError(f'{path}: no tables')
    return suite


def wide(text):
    return 'L"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def header(suite, source):
    out = [f'// Generated by cmake/suite_tables.py from {source}: do not edit; change the table file.',
           '// One row per database, table and column, in the table file\'s order.',
           '#pragma once', '', '#include "SuiteTable.h"', '', '#include <ROVezo/Tables.h>', '',
           '#include <iterator>', '#include <type_traits>', '', 'namespace suitecommon {', '']
    for name, file in suite.databases.items():
        out.append(f'inline constexpr SuiteDatabase k{name}Database = {{{wide(file)}}};')
    out.append('inline constexpr const SuiteDatabase* kDatabases[] = {' +
               ', '.join(f'&k{name}Database' for name in suite.databases) + '};')
    for t in suite.tables:
        space = t.name.lower()
        out += ['', f'// {t.name}, in {suite.databases[t.database]}, bound by {t.record}: the named ordinals.',
                f'namespace {space} {{']
        out += [f'inline constexpr DBORDINAL k{c.name} = {c.ordinal};  // {c.meaning}' for c in t.columns]
        out.append('inline constexpr SuiteColumn kColumns[] = {')
        out += [f'    {{k{c.name}, {wide(c.name)}, SqlType::{SQL_TYPES[c.sql_type][2]}, {c.width}, {wide(c.heading)}}},'
                for c in t.columns]
        out += ['};', f'}}  // namespace {space}', '']
        out.append(f'inline constexpr SuiteTable k{t.name}Table = {{{wide(t.name)}, k{t.database}Database,')
        out += [f'    {wide(s)}' for s in t.create_sql_lines]
        out[-1] += f', {space}::kColumns, std::size({space}::kColumns)}};'
        out.append('template <>')
        out.append(f'constexpr const SuiteTable& TableOf<{t.table_class}>() {{ return k{t.name}Table; }}')
        out.append(f'// {t.record} binds every column with the member its SQL type gives.')
        for c in t.columns:
            out.append(f'static_assert(std::is_same_v<decltype({t.record}::{c.member}), {c.member_type}>,')
            out.append(f'              "{t.name}.{c.name} is {c.sql}: '
                       f'{t.record}::{c.member} must be {c.member_type}");')
    out.append('')
    out.append('inline constexpr const SuiteTable* kTables[] = {' +
               ', '.join(f'&k{t.name}Table' for t in suite.tables) + '};')
    out += ['', '}  // namespace suitecommon', '']
    return '\n'.join(out)


def limits_header(suite, source):
    out = [f'// Generated by cmake/suite_tables.py from {source}: do not edit; change the table file.',
           '// The simulated phone\'s text limits, in characters: each no wider than the column the',
           '// agents copy its field into.', '#pragma once', '', '#include <cstddef>', '', 'namespace phonemodel {', '']
    out += [f'inline constexpr size_t k{limit.name} = {limit.chars};  // {limit.table}.{limit.column.declaration}'
            for limit in suite.limits]
    out += ['', '}  // namespace phonemodel', '']
    return '\n'.join(out)


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    table_file, tables_output, limits_output = sys.argv[1:]
    try:
        suite = read(table_file)
    except (TableFileError, OSError) as e:
        sys.exit(str(e))
    write_if_changed(tables_output, header(suite, 'suite/common/SuiteTables.table'))
    write_if_changed(limits_output, limits_header(suite, 'suite/common/SuiteTables.table'))
