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
for doc in "$work"/out/*.doc; do
    cp "$doc" "$documents/"
    echo "Escrito: docs/documents/$(basename "$doc")"
done

if [ -n "$pdf_dir" ]; then
    soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$pdf_dir" \
        "$documents"/*.doc >/dev/null
    echo "PDF en: $pdf_dir"
fi
