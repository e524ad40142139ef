#!/usr/bin/env python3
"""Doxygen input filter for the public headers, which document with plain comments.

A comment block documents the declarations that follow it, up to the next blank line,
comment, access specifier or closing brace: the block becomes a doxygen comment and the
run a member group, so that each declaration of it has the block's text. A comment at
the end of a declaration documents that declaration. Each member group adds two lines,
so the line numbers of warnings can be a few lines late.
"""
import re
import sys

COMMENT = re.compile(r'^(\s*)//(?!/)(.*)$')
TRAILING = re.compile(r'^([^"]*?[;{}),])(\s*)//(?!/)(.*)$')
STOPS = re.compile(r'^\s*($|//|}|#|public:|private:|protected:)')
NOT_MEMBERS = re.compile(r'^\s*(class|struct|namespace|enum|union|template|typedef|#)\b')


def code(line):
    t = TRAILING.match(line)
    return f'{t.group(1)}{t.group(2)}///<{t.group(3)}' if t else line


def filtered(lines):
    out = []
    i = 0
    while i < len(lines):
        if not COMMENT.match(lines[i]):
            out.append(code(lines[i]))
            i += 1
            continue
        start = len(out)
        while i < len(lines) and COMMENT.match(lines[i]):
            c = COMMENT.match(lines[i])
            out.append(f'{c.group(1)}///{c.group(2)}')
            i += 1
        if i >= len(lines) or STOPS.match(lines[i]) or NOT_MEMBERS.match(lines[i]):
            continue
        out.append('///@{')
        depth = 0
        while i < len(lines) and (depth > 0 or not STOPS.match(lines[i])):
            out.append(code(lines[i]))
            depth += lines[i].count('{') - lines[i].count('}')
            i += 1
        out.append('///@}')
    return out


with open(sys.argv[1], encoding='utf-8') as f:
    source = f.read().split('\n')
sys.stdout.write('\n'.join(filtered(source)))
