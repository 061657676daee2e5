#!/usr/bin/env bash
# Fails, naming the files and showing how, when a C++ file of the repository is not as clang-format writes it with
# the root .clang-format.
#   check_format.sh SOURCE_DIR CLANG_FORMAT
set -euo pipefail
top=$1
clangFormat=$2
source "$(dirname "$0")/cpp_files.sh" # cppFiles

# Another major version of clang-format lays some code out differently: the tree follows the one Debian 12 ships.
if ! "$clangFormat" --version 2>/dev/null | grep -q 'version 14\.'; then
    echo "FAIL: clang-format 14 is needed, found '$clangFormat' (scripts/setup.sh test installs it)" >&2
    exit 1
fi

cd "$top"
mapfile -t files < <(cppFiles "$top")
if ((${#files[@]} == 0)); then
    echo "FAIL: no C++ file found under $top" >&2
    exit 1
fi
style=--style=file:$top/.clang-format
# One clang-format for every file keeps this quick; its complaints name file:line:column.
mapfile -t unformatted < <("$clangFormat" "$style" --dry-run "${files[@]}" 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if ((${#unformatted[@]})); then
    for file in "${unformatted[@]}"; do
        echo "== $file"
        "$clangFormat" "$style" "$file" | diff -u --label "$file" --label "$file (clang-format)" "$file" - |
            head -n 40 || true
    done
    echo "FAIL: ${#unformatted[@]} file(s) not formatted; run: clang-format -i ${unformatted[*]}" >&2
    exit 1
fi
echo "${#files[@]} C++ files, all as clang-format writes them"
