#!/usr/bin/env bash
# Fails when the program needs at start, in its ELF dynamic section, a library it loads at its first use instead:
# each such entry would load it, and what it brings along, at every start-up.
#   check_needed.sh PROGRAM
set -euo pipefail
program=$1
needed=$(readelf --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [[ -z $needed ]]; then
    echo "FAIL: no library read as needed by $program" >&2
    exit 1
fi
later=$(grep -E '^lib(zip|sodium|freexl|sqlite3|xlsxwriter)\.so' <<<"$needed" || true)
if [[ -n $later ]]; then
    echo "FAIL: $program needs at start what it loads at its first use:" >&2
    echo "$later" >&2
    exit 1
fi
echo "$(wc -l <<<"$needed") libraries needed at start, none of those loaded at their first use"
