#!/usr/bin/env bash
# Fails, naming file and line, when a file includes a header from a folder above its own, or names a project header
# without its folder ("Form.h" instead of "forms/Form.h"): every project include is written from the repository root,
# so that a grep shows which layer a file reaches into.
#   check_layers.sh SOURCE_DIR
set -euo pipefail
top=$1
source "$(dirname "$0")/cpp_files.sh" # cppFiles

cd "$top"
mapfile -t files < <(cppFiles "$top")
if ((${#files[@]} == 0)); then
    echo "FAIL: no C++ file found under $top" >&2
    exit 1
fi

awk '
BEGIN {
    # The folders from the bottom up, each with the folders it may include from besides its own.
    may["evaluation"] = ""
    may["records"] = ""
    may["libraries"] = ""
    may["results"] = "records evaluation"
    may["spreadsheet"] = "results records evaluation libraries"
    may["class_lists"] = "records evaluation libraries"
    may["backup"] = "records libraries"
    may["class_import"] = "class_lists backup results records evaluation libraries"
    may["pupil_data"] = "backup results records evaluation libraries"
    may["school_year"] = "backup results records evaluation libraries"
    may["assets"] = ""
    may["forms"] = "assets"
    may["printing"] = "forms records assets"
    may["family_report"] = "forms printing results records evaluation assets"
    may["grade_screen"] = "forms printing results records evaluation assets"
    may["docs"] = "forms assets"
    may["results_screen"] = "forms printing family_report results spreadsheet class_import pupil_data school_year class_lists backup records evaluation libraries assets"
    may["app"] = "forms printing family_report grade_screen docs results_screen results spreadsheet class_import pupil_data school_year class_lists backup records evaluation libraries assets"
    may["tests"] = "*"
    may["bench"] = "*"
    may["fuzz"] = "*"
}
function folderOf(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "" }
function fault(text) { faults[++count] = FILENAME ":" FNR ": " text }

FNR == 1 {
    folder = folderOf(FILENAME)
    name = FILENAME
    sub(/.*\//, "", name)
    pathOf[name] = FILENAME
    if (!(folder in may))
        fault("the folder \"" folder "\" has no place among the layers; add it to tests/layout/check_layers.sh")
}

/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    if (!match($0, /[<"][^<>"]+[>"]/))
        next
    quoted = substr($0, RSTART, 1) == "\""
    header = substr($0, RSTART + 1, RLENGTH - 2)
    from = folderOf(header)
    if (from in may) {
        if (from != folder && may[folder] != "*" && index(" " may[folder] " ", " " from " ") == 0)
            fault(folder " may not include " header " (" folder " includes from " \
                  (may[folder] == "" ? "no other folder" : may[folder]) ")")
    } else if (quoted && header !~ /\.moc$/) {
        # Which file is meant is only known once every file is read.
        bare[count + 1] = header
        fault("")
    }
}

END {
    for (i = 1; i <= count; ++i) {
        if (i in bare) {
            header = bare[i]
            name = header
            sub(/.*\//, "", name)
            faults[i] = faults[i] "\"" header "\" is not written from the repository root" \
                        (name in pathOf ? " (write \"" pathOf[name] "\")" : "")
        }
        print faults[i]
    }
    exit (count > 0)
}
' "${files[@]}" || {
    echo "FAIL: includes that break the layers (see above)" >&2
    exit 1
}
echo "${#files[@]} C++ files, every include within the layers"
