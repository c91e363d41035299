#!/usr/bin/env python3
"""Makes every quoted include of a library header name its library, relative to src/:
"net/api_base_core.h" becomes "core/net/api_base_core.h", so "search/..." cannot mean
two libraries. Includes of the tests' and benches' own headers are left as they are.

  scripts/name-includes.py           rewrite the files
  scripts/name-includes.py --check   change nothing; name each file to rewrite, exit 1 if any
"""
import os
import re
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
src = os.path.join(root, 'src')
# The libraries in their link order: an include found in two of them is the first one's.
order = ['core', 'data', 'catalogue', 'details', 'playback', 'account', 'shell']
libs = [l for l in order if os.path.isdir(os.path.join(src, l))]
libs += sorted(l for l in os.listdir(src) if os.path.isdir(os.path.join(src, l)) and l not in libs)
include = re.compile(r'^(\s*#\s*include\s+)"([^"]+)"(.*)$')


def library_of(path):
    rel = os.path.relpath(path, src)
    return None if rel.startswith('..') else rel.split(os.sep)[0]


def resolve(including, name, problems):
    """The header under src/ that a quoted include finds, as the compiler's search does."""
    if name.split('/')[0] in libs and os.path.exists(os.path.join(src, name)):
        return None  # already named
    beside = os.path.join(os.path.dirname(including), name)
    if os.path.exists(beside):
        return os.path.realpath(beside) if library_of(os.path.realpath(beside)) else None
    own = library_of(including)
    found = [os.path.join(src, l, name) for l in libs if os.path.exists(os.path.join(src, l, name))]
    if own and os.path.join(src, own, name) in found:
        return os.path.join(src, own, name)
    if found:
        return found[0]
    if own:  # a library's own folders are on its private include path
        found = [os.path.join(d, name) for d, _, _ in os.walk(os.path.join(src, own))
                 if os.path.exists(os.path.join(d, name))]
        if len(found) > 1:
            problems.append(f'{including}: "{name}" is found in {len(found)} folders of its library')
        return found[0] if found else None
    return None


def main():
    check = '--check' in sys.argv[1:]
    tracked = subprocess.run(['git', '-C', root, 'ls-files', '-z', '*.cpp', '*.h'],
                             capture_output=True, check=True).stdout.decode().split('\0')
    changed, problems = [], []
    for rel in filter(None, tracked):
        path = os.path.join(root, rel)
        with open(path, encoding='utf-8') as f:
            text = f.read()
        lines = text.split('\n')
        for i, line in enumerate(lines):
            m = include.match(line)
            if not m:
                continue
            target = resolve(path, m.group(2), problems)
            if target:
                lines[i] = f'{m.group(1)}"{os.path.relpath(target, src)}"{m.group(3)}'
        new = '\n'.join(lines)
        if new != text:
            changed.append(rel)
            if not check:
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(new)
    for p in problems:
        print(p, file=sys.stderr)
    if check and changed:
        print(f'includes: {len(changed)} files include a library header without naming its library '
              '(scripts/name-includes.py rewrites them):', file=sys.stderr)
        for rel in changed:
            print('  ' + rel, file=sys.stderr)
    return 1 if (check and changed) or problems else 0


if __name__ == '__main__':
    sys.exit(main())
