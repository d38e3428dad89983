#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the folder-level include graph of the product's sources: each folder, then the folders its files
# include (own folder left out). Folders are the first two path levels for */qt, */gui, */cli, */dialogs,
# */undo and */tools, the first level otherwise. Tests, benchmarks, fuzzers and tools are left out.
# Usage: tools/include_graph.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/..}"
folder() {
    case "$1" in
    */qt/* | */gui/* | */cli/* | */dialogs/* | */undo/* | */tools/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
    esac
}
git ls-files '*.cpp' '*.h' | grep -v -E '^(tests|bench|fuzz|tools|python|web|build)[^/]*/' |
    while read -r file; do
        from=$(folder "$file")
        grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" |
            sed -E 's/^[^"]*"([^"]+)".*/\1/' | while read -r inc; do
            to=$(folder "$inc")
            [ "$from" != "$to" ] && echo "$from $to"
        done || true
    done | sort -u | awk '{ if ($1 != last) { if (last != "") print line; line = $1 " ->"; last = $1 } line = line " " $2 } END { if (last != "") print line }'
