#!/usr/bin/env bash
# The Debian package as CPack makes it: its control data, with the dependencies dpkg-shlibdeps computed from the
# binary, its file list, and its files unpacked into a throw-away root.
#   check_package.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    fail "cpack could not make the package"
}
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ "$(field Package)" = kevra1 ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is '$version'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"

# Every library the binary names comes from a package the control data depends on, with the version floor that
# only dpkg-shlibdeps writes.
depends=", $(field Depends),"
root=$out/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/kevra1
[ -x "$program" ] || fail "the package has no usr/bin/kevra1"
resolved=$(ldd "$program")
for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    # "libX.so => /path (address)", or "/path (address)" for the dynamic loader.
    path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 } $1 ~ "/" lib "$" { print $1 }' <<<"$resolved")
    [ -n "$path" ] || fail "$library does not resolve on this machine"
    owner=$( (dpkg -S "$path" || dpkg -S "$(realpath "$path")") 2>/dev/null | head -n 1 | cut -d: -f1) || true
    [ -n "$owner" ] || fail "no installed package holds $path"
    case $depends in *", $owner (>= "*) ;; *) fail "Depends lacks '$owner (>= ...)' for $library: $depends" ;; esac
done
for package in fonts-liberation qt6-qpa-plugins qt6-wayland qt6-translations-l10n libqt6sql6-sqlite libxlsxwriter4 \
    libzip4 libsodium23 libfreexl1 libsqlite3-0 libqt6svg6 libqt6printsupport6; do
    case $depends in *", $package"[,\ ]*) ;; *) fail "Depends lacks $package: $depends" ;; esac
done
# What opens the documents is recommended, not required: the program says what is missing when it is.
recommends=$(field Recommends)
[ "$recommends" = "xdg-utils, libreoffice-writer | abiword" ] || fail "Recommends is '$recommends'"

# The file list: the program, its desktop files and icons, nothing outside /usr.
list=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in ./usr/bin/kevra1 ./usr/share/applications/org.kevra1.kevra1.desktop \
    ./usr/share/metainfo/org.kevra1.kevra1.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/kevra1.svg \
    ./usr/share/icons/hicolor/48x48/apps/kevra1.png; do
    grep -qxF "$path" <<<"$list" || fail "the package lacks $path"
done
if grep -v '^\./usr/' <<<"$list" | grep -qv '^\./$'; then
    fail "the package installs outside /usr: $(grep -v '^\./usr/' <<<"$list" | grep -v '^\./$')"
fi

file -b "$program" | grep -q 'ELF.*, stripped' || fail "the packaged program is not a stripped ELF: $(file -b "$program")"
desktop-file-validate "$root/usr/share/applications/org.kevra1.kevra1.desktop" ||
    fail "the packaged desktop entry does not validate"
echo "package: $(basename "$deb"), depends on $(field Depends)"
