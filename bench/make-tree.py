#!/usr/bin/env python3
"""Writes a source tree for benchmarks: many small files of several kinds with comments,
strings and blank lines, spread over nested folders. The same arguments give the same tree.

    bench/make-tree.py DEST [FILES]      (FILES defaults to 100000)
"""
import os
import random
import sys

C_LINES = [
    '#include <stdio.h>',
    '/* A block comment',
    '   that spans two lines. */',
    'static int count = 0; // trailing comment',
    'const char* text = "a string with // no comment and /* none */";',
    '',
    'int main(void) {',
    '    printf("%d\\n", count); /* mixed */',
    '    return 0;',
    '}',
    '    ',
]
BASIC_LINES = [
    "Attribute VB_Name = \"Module1\"",
    "' a comment line",
    'Dim total As Integer',
    "total = total + 1 ' trailing comment",
    '',
    'MsgBox "done"',
]
SQL_LINES = [
    '-- a comment line',
    'SELECT id, name FROM users /* inline */ WHERE id = 1;',
    '/* block',
    '   comment */',
    '',
    "INSERT INTO t VALUES ('--not a comment');",
]
TEXT_LINES = ['Plain text line.', '', 'Another line of prose.']

KINDS = [
    ('c', C_LINES, 30), ('cpp', C_LINES, 25), ('h', C_LINES, 20), ('java', C_LINES, 8),
    ('sql', SQL_LINES, 5), ('bas', BASIC_LINES, 4), ('txt', TEXT_LINES, 8),
]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    dest = sys.argv[1]
    files = int(sys.argv[2]) if len(sys.argv) == 3 else 100000
    rng = random.Random(1)
    weights = [w for _, _, w in KINDS]
    per_folder = 50
    for index in range(files):
        folder_no = index // per_folder
        # Three levels: 20 folders of 20 folders of leaf folders.
        folder = os.path.join(dest, 'd%02d' % (folder_no % 20), 'e%02d' % (folder_no // 20 % 20),
                              'f%d' % (folder_no // 400))
        if index % per_folder == 0:
            os.makedirs(folder, exist_ok=True)
        ext, lines, _ = rng.choices(KINDS, weights)[0]
        count = rng.randint(5, 400)
        body = '\n'.join(lines[i % len(lines)] for i in range(count)) + '\n'
        with open(os.path.join(folder, 'file%06d.%s' % (index, ext)), 'w') as out:
            out.write(body)


if __name__ == '__main__':
    main()
