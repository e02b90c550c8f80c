#!/usr/bin/env bash
# scripts/check-style's name check reaches the headers of every folder of the
# program: a misnamed function declared in a header planted in each folder is
# reported, by name, by clang-tidy run with the header filter check-style
# gives it (scripts/style-header-filter), and one planted in the build folder
# is not. Each planted header is included by a small file of its own, the
# check-style's whole run over every file being minutes long.
# Usage: style_check_folders.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
filter="$("$root/scripts/style-header-filter")"

work="$(mktemp -d)"
planted=()
cleanup() {
  ((${#planted[@]})) && rm -f "${planted[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

# The folders of the program: those named here, and any other that holds a
# tracked C++ file.
mapfile -t folders < <({
  printf '%s\n' app bench browser browser/document browser/hostui com content content/generator dialogs fuzz \
    platform platform/desktop search settings tests text widgets
  git -C "$root" ls-files '*.cpp' '*.h' | sed -n 's|/[^/]*$||p'
} | sort -u)

units=()
plant() { # folder name
  local header="$1/StyleProbe$$.h" unit="$work/${#units[@]}.cpp"
  printf '#pragma once\nvoid %s();\n' "$2" > "$header"
  planted+=("$header")
  printf '#include "%s"\n' "$header" > "$unit"
  units+=("$unit")
}
for folder in "${folders[@]}"; do
  [[ -d "$root/$folder" ]] || { echo "FAIL: no folder $folder" >&2; exit 1; }
  plant "$root/$folder" "Planted_${folder//\//_}"
done
outside="$build/style-probe$$"
mkdir -p "$outside"
planted+=("$outside/StyleProbe$$.h")
trap 'cleanup; rm -rf "$outside"' EXIT
plant "$outside" Planted_outside

report="$(clang-tidy --quiet --config-file="$root/.clang-tidy" --header-filter="$filter" "${units[@]}" \
  -- -std=c++20 2> "$work/stderr" || true)"

failures=0
for folder in "${folders[@]}"; do
  name="Planted_${folder//\//_}"
  if grep -F "$root/$folder/StyleProbe$$.h:" <<< "$report" | grep -q -F "invalid case style for function '$name'"; then
    echo "ok: $folder ($name reported)"
  else
    echo "FAIL: $folder: check-style lets $name in $folder/ through (header filter: $filter)"
    failures=$((failures + 1))
  fi
done
if grep -q -F "'Planted_outside'" <<< "$report"; then
  echo "FAIL: a header in the build folder is checked (header filter: $filter)"
  failures=$((failures + 1))
else
  echo "ok: the build folder's headers are left out"
fi
if ((failures)); then
  echo "clang-tidy said:"
  echo "$report"
  cat "$work/stderr"
  exit 1
fi
