#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the licence's SPDX line at the top of every tracked source file, in the comment form of its
# language; a file that has the line already is left alone, so running it twice changes nothing.
#   tools/add_spdx.sh           adds the line where it is missing
#   tools/add_spdx.sh --check   lists the files without it and fails when there is one
# Sources: C++ (.cpp .h), CMake (CMakeLists.txt .cmake), shell scripts (.sh and files whose first line
# starts a shell), Python (.py), JavaScript and style sheets (.js .mjs .css) and the Makefiles. The line
# follows a "#!" line, and a Python encoding line, which must stay first.
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"

licence="SPDX-License-Identifier: MIT"
check=false
[ "${1:-}" = "--check" ] && check=true

comment_for() {
    local file=$1
    case "$file" in
    *.cpp | *.h | *.js | *.mjs) echo "// $licence" ;;
    *.css) echo "/* $licence */" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | Makefile | */Makefile) echo "# $licence" ;;
    *)
        if head -n 1 "$file" 2>/dev/null | grep -Eq '^#!.*\b(ba|da|z)?sh\b'; then echo "# $licence"; fi
        ;;
    esac
}

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    line=$(comment_for "$file")
    [ -n "$line" ] || continue
    # Lines that must stay in front: a "#!" line, then a Python encoding declaration.
    keep=0
    if head -n 1 "$file" | grep -q '^#!'; then keep=1; fi
    case "$file" in
    *.py)
        if sed -n "$((keep + 1))p" "$file" | grep -Eq '^#.*coding[:=]'; then keep=$((keep + 1)); fi
        ;;
    esac
    if sed -n "$((keep + 1))p" "$file" | grep -qF "$licence"; then continue; fi
    if $check; then
        echo "missing the licence line: $file"
        missing=1
        continue
    fi
    tmp=$(mktemp)
    {
        if [ "$keep" -gt 0 ]; then head -n "$keep" "$file"; fi
        echo "$line"
        tail -n +"$((keep + 1))" "$file"
    } >"$tmp"
    # Keep the file's mode (scripts stay executable).
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
done < <(git ls-files -z)
exit $missing
