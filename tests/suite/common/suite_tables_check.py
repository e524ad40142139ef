#!/usr/bin/env python3
"""The build's check of the suite's tables against the library's records: for each case a
copy of the table file and of the record headers is changed, the reader makes the headers
from the copy and the compiler checks them. A width, a type or a column changed on one
side only, or a phone limit wider than its column, must stop the build; the same change
on both sides, and no change, must not.

    suite_tables_check.py <reader> <table file> <record headers> <work folder> <compiler>
                          <include folders> <definitions>   (the last two ';'-separated)
"""
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

reader, table_file, records, work_root, compiler, includes, definitions = sys.argv[1:]

# Each case: its name, the edits (file, text, replacement) and whether the build passes.
NAME_ROW = 'column | 3  | Name       | VARCHAR  | 50  |'
CASES = [
    ('as committed', [], True),
    ('a width changed in the table only', [('table', NAME_ROW, NAME_ROW.replace('50 ', '51 '))], False),
    ('a record buffer changed only', [('PhonebookTable.h', 'WSTR(3, 51)', 'WSTR(3, 52)')], False),
    ('a width changed in the table and the record',
     [('table', NAME_ROW, NAME_ROW.replace('50 ', '51 ')), ('PhonebookTable.h', 'WSTR(3, 51)', 'WSTR(3, 52)')], True),
    ('a type changed in the table only',
     [('table', '| 4  | Volume       | INTEGER  |', '| 4  | Volume       | REAL     |')], False),
    ('a column the record lacks',
     [('table', 'column | 4  | Reserved4  | VARCHAR  | 255 |           | reserved, null',
       'column | 4  | Reserved4  | VARCHAR  | 255 |           | reserved, null\n'
       'column | 5  | Reserved5  | VARCHAR  | 255 |           | reserved, null')], False),
    ('a line that is no row', [('table', 'table  | Sms |', 'tabel  | Sms |')], False),
    ('a phone limit wider than its column', [('table', '| 47  | Profile.Name', '| 48  | Profile.Name')], False),
]


def build_passes(case):
    number, (_, edits, _) = case
    work = f'{work_root}/{number}'
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(f'{work}/generated')
    shutil.copytree(records, f'{work}/include/ROVezo')
    shutil.copy(table_file, f'{work}/SuiteTables.table')
    for target, text, replacement in edits:
        path = f'{work}/SuiteTables.table' if target == 'table' else f'{work}/include/ROVezo/{target}'
        with open(path, encoding='utf-8') as f:
            content = f.read()
        if content.count(text) != 1:
            sys.exit(f'the case\'s text is not once in {target}: {text}')
        with open(path, 'w', encoding='utf-8') as f:
            f.write(content.replace(text, replacement))
    made = subprocess.run([sys.executable, reader, f'{work}/SuiteTables.table', f'{work}/generated/SuiteTables.h',
                           f'{work}/generated/TextLimits.h'], capture_output=True)
    if made.returncode != 0:
        return False
    with open(f'{work}/check.cpp', 'w', encoding='utf-8') as f:
        f.write('#include "SuiteTables.h"\n')
    command = [compiler, '-fsyntax-only', '-std=c++17', f'-I{work}/generated', f'-I{work}/include']
    command += [f'-I{d}' for d in includes.split(';') if d] + [f'-D{d}' for d in definitions.split(';') if d]
    return subprocess.run(command + [f'{work}/check.cpp'], capture_output=True).returncode == 0


# The cases are compiled side by side: each is a compile of the library's headers.
with ThreadPoolExecutor() as pool:
    results = list(pool.map(build_passes, enumerate(CASES)))
failures = [f'{name}: the build {"fails" if passes else "passes"}'
            for (name, _, passes), result in zip(CASES, results) if result != passes]
shutil.rmtree(work_root, ignore_errors=True)
for failure in failures:
    print(failure)
print(f'{len(CASES) - len(failures)} passed, {len(failures)} failed')
sys.exit(1 if failures else 0)
