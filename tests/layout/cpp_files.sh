# Sourced by the checks of this folder. cppFiles TOP: the C++ files of the repository at TOP, one path a line,
# relative to TOP: those git tracks where TOP is a git work tree, else every one outside the build folders.
cppFiles() {
    if git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # A file another change has just removed is still in the index until that change is committed.
        git -C "$1" ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.cxx' | while read -r file; do
            [ ! -f "$1/$file" ] || echo "$file"
        done
    else
        (cd "$1" && find . -mindepth 1 \( -path './build*' -o -path './out' -o -name '.*' \) -prune -o -type f \
            \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' \) -print |
            sed 's|^\./||' | sort)
    fi
}
