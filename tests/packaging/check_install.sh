#!/usr/bin/env bash
# `cmake --install` into a throw-away root: the program, its desktop entry and its AppStream metadata (each passing
# the desktop's own validator), and the icon in the hicolor theme.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$root "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null
usr=$root/usr

program=$usr/bin/kevra1
[ -x "$program" ] || fail "the program is not installed as usr/bin/kevra1"
if ldd "$program" | grep -q 'not found'; then
    fail "the installed program misses libraries: $(ldd "$program" | grep 'not found')"
fi

# Qt's print support comes in at the first print, from the program's own module, which its run path must lead to.
module=$(find "$usr/lib" -path '*/kevra1/libkevra1_print_support.so' | head -n 1)
[ -n "$module" ] || fail "the print module is not installed"
runpath=$(objdump -p "$program" | awk '$1 == "RUNPATH" { print $2 }')
[ "${runpath//\$ORIGIN/$(dirname "$program")}/libkevra1_print_support.so" -ef "$module" ] ||
    fail "the installed program's run path '$runpath' does not lead to ${module#"$root"}"
if ldd "$module" | grep -q 'not found'; then
    fail "the print module misses libraries: $(ldd "$module" | grep 'not found')"
fi

desktop=$usr/share/applications/org.kevra1.kevra1.desktop
[ -f "$desktop" ] || fail "no desktop entry at ${desktop#"$root"}"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = kevra1 ] || fail "Exec is '$(key Exec)', not kevra1"
[ "$(key Icon)" = kevra1 ] || fail "Icon is '$(key Icon)', not kevra1"
case ";$(key Categories)" in *";Education;"*) ;; *) fail "Categories '$(key Categories)' lack Education" ;; esac
[ -n "$(key Name)" ] && [ -n "$(key Comment)" ] || fail "the desktop entry has no Name or no Comment"

metainfo=$usr/share/metainfo/org.kevra1.kevra1.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata at ${metainfo#"$root"}"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
grep -q '<launchable type="desktop-id">org.kevra1.kevra1.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch the installed desktop entry"
grep -Eq '<image>https://[^<]+\.png</image>' "$metainfo" || fail "the metadata has no screenshot"

icons=$usr/share/icons/hicolor
file -b "$icons/scalable/apps/kevra1.svg" | grep -q SVG || fail "no scalable icon"
sizes=0
for png in "$icons"/*x*/apps/kevra1.png; do
    [ -f "$png" ] || continue
    size=$(basename "$(dirname "$(dirname "$png")")")
    file -b "$png" | grep -q "^PNG image data, ${size%x*} x ${size#*x}," ||
        fail "${png#"$root"} is not a ${size} PNG: $(file -b "$png")"
    sizes=$((sizes + 1))
done
for size in 16x16 32x32 48x48 256x256; do
    [ -f "$icons/$size/apps/kevra1.png" ] || fail "no $size icon, which menus and launchers ask for"
done
echo "installed: the program, the desktop entry, the metadata and $sizes icon sizes beside the scalable one"
