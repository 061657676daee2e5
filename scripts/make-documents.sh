#!/usr/bin/env bash
# Regenerates the two Word 97-2003 documents the program carries (docs/documents/*.doc) from
# their editable sources (docs/documents/*.fodt and the drawings in docs/documents/ilustraciones).
# Neither the build nor the tests run this: the .doc files are committed. Run it after editing a
# source, look at the result, and commit the .doc files with the source.
#   scripts/make-documents.sh            regenerate both documents
#   scripts/make-documents.sh --pdf DIR  also write a PDF of each document into DIR, to look at
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
documents=$top/docs/documents
pdf_dir=
if [ "${1:-}" = --pdf ]; then
    pdf_dir=$(mkdir -p "${2:?usage: $0 [--pdf DIR]}" && cd "$2" && pwd)
fi

# LibreOffice writes the .doc files, librsvg turns the drawings into pictures Word can show,
# Python embeds them, and the Liberation fonts stand in for Arial so the pages break as in Word.
# From setup.sh: installMissing.
source "$top/scripts/setup.sh"
installMissing libreoffice-writer-nogui librsvg2-bin python3 fonts-liberation

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The drawings at about 190 dots per inch for a 12 cm wide figure: sharp on paper, small in the file.
mkdir "$work/ilustraciones"
for svg in "$documents"/ilustraciones/*.svg; do
    rsvg-convert --width 900 --keep-aspect-ratio --background-color white \
        --output "$work/ilustraciones/$(basename "${svg%.svg}").png" "$svg"
done

# The sources link the SVG drawings so that they can be edited in place; the .doc gets the PNGs
# embedded, since a link would point nowhere on the teacher's computer.
for source in "$documents"/*.fodt; do
    python3 - "$source" "$work/ilustraciones" "$work/$(basename "$source")" <<'EOF'
import base64, pathlib, re, sys

source, pictures, target = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
text = pathlib.Path(source).read_text(encoding="utf-8")

def embed(match):
    png = pictures / (pathlib.Path(match.group(1)).stem + ".png")
    data = base64.b64encode(png.read_bytes()).decode("ascii")
    return "<draw:image><office:binary-data>" + data + "</office:binary-data></draw:image>"

text, count = re.subn(r'<draw:image xlink:href="ilustraciones/([^"]+\.svg)"[^>]*/>', embed, text)
pathlib.Path(target).write_text(text, encoding="utf-8")
print(f"{pathlib.Path(source).name}: {count} ilustraciones")
EOF
done

# A private LibreOffice profile keeps the conversion from touching (or waiting for) the user's own.
profile="file://$work/profile"
mkdir "$work/out"
soffice -env:UserInstallation="$profile" --headless --convert-to doc:"MS Word 97" --outdir "$work/out" \
    "$work"/*.fodt >/dev/null
# LibreOffice names the user type in the compound file's CompObj stream in German, whatever its own language; the
# desktop shows that name for the document, so it is set to the Spanish one the program gives. The stream grows by a
# byte or two and stays within the small sectors it already has.
for doc in "$work"/out/*.doc; do
    python3 - "$doc" "Documento Microsoft Word" <<'EOF'
import struct, sys

path, user_type = sys.argv[1], sys.argv[2].encode("cp1252") + b"\0"
data = bytearray(open(path, "rb").read())
u16 = lambda at: struct.unpack_from("<H", data, at)[0]
u32 = lambda at: struct.unpack_from("<I", data, at)[0]
sector_size, mini_size = 1 << u16(30), 1 << u16(32)
cutoff, end_of_chain = u32(56), 0xFFFFFFFE
at_sector = lambda sector: (sector + 1) * sector_size
if u32(72) != 0:
    sys.exit(f"{path}: the FAT is longer than the header lists; not handled")
fat_sectors = [u32(76 + 4 * i) for i in range(u32(44))]
fat = [u32(at_sector(s) + 4 * i) for s in fat_sectors for i in range(sector_size // 4)]


def chain(start, table):
    sectors = []
    while start != end_of_chain:
        sectors.append(start)
        start = table[start]
    return sectors


directory = [at_sector(s) + i * 128 for s in chain(u32(48), fat) for i in range(sector_size // 128)]
mini_fat = [u32(at_sector(s) + 4 * i) for s in chain(u32(60), fat) for i in range(sector_size // 4)]
mini_stream = chain(u32(directory[0] + 116), fat)


def mini_offset(mini_sector):
    at = mini_sector * mini_size
    return at_sector(mini_stream[at // sector_size]) + at % sector_size


name = "\1CompObj".encode("utf-16-le") + b"\0\0"
entries = [e for e in directory if data[e:e + u16(e + 64)] == name]
if len(entries) != 1:
    sys.exit(f"{path}: {len(entries)} CompObj streams")
entry = entries[0]
size, sectors = u32(entry + 120), chain(u32(entry + 116), mini_fat)
if size >= cutoff:
    sys.exit(f"{path}: CompObj is not in the mini stream")
stream = b"".join(data[mini_offset(s):mini_offset(s) + mini_size] for s in sectors)[:size]
# A 28-byte header, then the user type: its length with the closing NUL, and its ANSI characters.
old_length = struct.unpack_from("<I", stream, 28)[0]
stream = stream[:28] + struct.pack("<I", len(user_type)) + user_type + stream[32 + old_length:]
if len(stream) > len(sectors) * mini_size:
    sys.exit(f"{path}: the new CompObj does not fit its sectors")
padded = stream.ljust(len(sectors) * mini_size, b"\0")
for i, s in enumerate(sectors):
    data[mini_offset(s):mini_offset(s) + mini_size] = padded[i * mini_size:(i + 1) * mini_size]
struct.pack_into("<I", data, entry + 120, len(stream))
open(path, "wb").write(data)
EOF
    cp "$doc" "$documents/"
    echo "Escrito: docs/documents/$(basename "$doc")"
done

if [ -n "$pdf_dir" ]; then
    soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$pdf_dir" \
        "$documents"/*.doc >/dev/null
    echo "PDF en: $pdf_dir"
fi
