#!/usr/bin/env bash
# Lints every QML module of a build (default build-test/) with qmllint, as the test run
# does. Fails on unqualified access, unknown types and failed imports (a module that is
# not installed), and on the rest of qmllint's default warnings except the categories
# set to info below; scripts/qmllint-allowed.txt lists what is allowed, each with its reason.
#
# The modules are read from a copy of the build's module folders under BUILD/qmllint,
# Kivorel/<Name>/ as an import path must hold them, in which:
#   - each qmldir imports QtQuick: this qmllint (6.4) does not follow the modules'
#     C++ types to their QtQuick bases (QQuickItem, QColor) otherwise;
#   - each file is read as `pragma ComponentBehavior: Bound`: the files' delegates
#     use the ids of their own file, as every component here is made where it is written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-test}" && pwd)
qmllint=$(command -v qmllint6 || true)
[ -n "$qmllint" ] || qmllint=/usr/lib/qt6/bin/qmllint
qt_qml=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_QML 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/qml)
tree="$build/qmllint"
rm -rf "$tree"
mkdir -p "$tree/Kivorel"
modules=()
for qmldir in "$build"/src/*/qmldir; do
  src=$(dirname "$qmldir")
  name=$(sed -n 's/^module Kivorel\.//p' "$qmldir")
  dest="$tree/Kivorel/$name"
  mkdir -p "$dest"
  (cd "$src" && find . \( -name '*.qml' -o -name '*.qmltypes' -o -name qmldir \) -exec cp --parents {} "$dest" \;)
  echo "import QtQuick auto" >>"$dest/qmldir"
  while IFS= read -r -d '' f; do
    sed -i '1i pragma ComponentBehavior: Bound' "$f"
  done < <(find "$dest" -name '*.qml' -print0)
  modules+=("$name:${src#"$build"/}")
done

# Reported as info, not failing, each for its reason:
#   type, property: assignments and members of C++ types that this qmllint reads
#     wrongly (QSizeF to QSize, enums of Controls' C++ types, value sources);
#     an unknown type or a failed import still fails.
#   signal: parameters of C++ signals passed to handlers.
#   deferred-property-id: a performance hint of Qt Quick Controls' own.
levels=(--unqualified warning --import warning --type info --property info --signal info
  --deferred-property-id info)
status=0
for entry in "${modules[@]}"; do
  name=${entry%%:*}
  dest="$tree/Kivorel/$name"
  mapfile -t files < <(sed -n 's/^[A-Za-z_][A-Za-z0-9_]* [0-9.]* \(.*\.qml\)$/\1/p' "$dest/qmldir")
  [ ${#files[@]} -gt 0 ] || continue
  (cd "$dest" && "$qmllint" --bare -I "$qt_qml" -I "$tree" "${levels[@]}" --json "$tree/$name.json" \
    "${files[@]}" >/dev/null 2>&1) || true
done
python3 - "$tree" "$root" "$root/scripts/qmllint-allowed.txt" "${modules[@]}" <<'PY' || status=1
import json, os, re, sys
tree, root, allowed_file, modules = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
# Allowed: "FILE NAME[,NAME...] REASON": unqualified access to those names in that file.
allowed = {}
for line in open(allowed_file, encoding="utf-8"):
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    path, names, reason = line.split(None, 2)
    allowed.setdefault(path, set()).update(names.split(","))
seen_allowed = set()
failures = 0
for m in modules:
    name, src = m.split(":", 1)
    report = os.path.join(tree, name + ".json")
    if not os.path.exists(report):
        print(f"qmllint: module Kivorel.{name} was not linted", file=sys.stderr)
        failures += 1
        continue
    for f in json.load(open(report, encoding="utf-8"))["files"]:
        rel = os.path.relpath(f["filename"], os.path.join(tree, "Kivorel", name))
        path = os.path.join(src, rel)
        lines = open(f["filename"], encoding="utf-8").read().split("\n")
        for w in f["warnings"]:
            if w["type"] != "warning":
                continue
            line = w.get("line", 1)
            if w["message"] == "Unqualified access" and line:
                ident = re.match(r"[A-Za-z_$][\w$]*", lines[line - 1][w["column"] - 1:])
                if ident and ident.group(0) in allowed.get(path, ()):
                    seen_allowed.add((path, ident.group(0)))
                    continue
            failures += 1
            where = f"{path}:{line - 1}:{w.get('column', 0)}" if line else path
            text = lines[line - 1].strip() if line else ""
            print(f"qmllint: {where}: {w['message']}" + (f"\n    {text}" if text else ""))
        if not f.get("success", True) and not f["warnings"]:
            failures += 1
            print(f"qmllint: {path}: could not be read")
for path, names in allowed.items():
    for n in names:
        if (path, n) not in seen_allowed:
            print(f"qmllint: {path}: the allowance for {n} is no longer needed; remove it")
            failures += 1
print(f"qmllint: {failures} finding(s) in {len(modules)} modules")
sys.exit(1 if failures else 0)
PY
exit $status
