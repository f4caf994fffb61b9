#!/usr/bin/env python3
"""Turns a source with a laid world into one with a look line: drops the generated sky,
strips, earth and sea lines and puts `look`, `earth` and `float` in their place.
usage: unlay_world.py IN.lvl OUT.lvl LOOK [sky=NAME] [sea=Y] [float=X,Y ...]"""
import re, sys
src, dst, look = sys.argv[1], sys.argv[2], sys.argv[3]
extra = [a for a in sys.argv[4:] if not a.startswith('float=')]
floats = {tuple(a[6:].split(',')) for a in sys.argv[4:] if a.startswith('float=')}
GEN_LAYER = re.compile(r'parallax \w+\.(?:\w+\.)?(?:sky|far|middle|near|near\.row)(?:\.body|\.fill)? ')
KEEP_LAYER = re.compile(r'parallax \w+\.(sky\.light|sky\.cloud|near\.tree) ')
EARTH = re.compile(r'deco (\w+\.(skin|top|earth|cap|foot|side|under)(\.\w+)*|ice\.water\.back) ')
SEA = re.compile(r'cover ice\.water\.(surface|deep) ')
out, look_done, in_block = [], False, None
for line in open(src).read().split('\n'):
    if line.startswith('# ---- the look:'):
        out.append('# ---- the look: its sky, strips and their fills are laid by levelc ----')
        in_block = 'look'
        continue
    if line.startswith('# ---- the earth, drawn on the world grid'):
        out.append('# ---- the earth goes here, in front of what comes before: laid by levelc ----')
        out.append('earth')
        in_block = 'earth'
        continue
    if line.startswith('# ---- the sea, in front of the world'):
        in_block = 'sea'
        continue
    if in_block == 'look':
        if KEEP_LAYER.match(line):
            out.append(line)
            continue
        if GEN_LAYER.match(line):
            continue
        out.append(' '.join(['look', look] + extra))
        in_block = None
    elif in_block == 'earth':
        if EARTH.match(line):
            continue
        in_block = None
    elif in_block == 'sea':
        if SEA.match(line) or not line.strip():
            continue
        in_block = None
    m = re.match(r'ground \w+\.ground\.\w+ x=(\S+) y=(\S+)', line)
    if m and (m.group(1), m.group(2)) in floats:
        line += ' float'
    out.append(line)
text = '\n'.join(out).rstrip('\n') + '\n'
open(dst, 'w').write(text)
