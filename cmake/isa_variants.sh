#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The per-level copies of the dispatched kernel files (see VelkoraDispatch.cmake).
#   isa_variants.sh rename LEVEL OUT.o OBJECT...   joins the objects of one level into OUT.o and renames every
#                                                  function they define NAME.LEVEL
#   isa_variants.sh dispatch OUT.cpp LEVEL_OBJECT...  writes the indirect functions that stand for the
#                                                  renamed ones; the first object is the baseline level's
set -euo pipefail
NM=${NM:-nm}
OBJCOPY=${OBJCOPY:-objcopy}
LD=${LD:-ld}

mode=$1
shift
case "$mode" in
rename)
    level=$1 out=$2
    shift 2
    tmp="$out.joined"
    "$LD" -r -o "$tmp" "$@"
    # Global variables would exist once per level; the kernels' state lives in their callers' objects.
    data=$("$NM" --defined-only "$tmp" | awk '$2 ~ /^[DBRGS]$/ {print $3}')
    if [ -n "$data" ]; then
        echo "isa_variants.sh: dispatched kernel files define global data, which each level would copy:" >&2
        echo "$data" >&2
        exit 1
    fi
    # Functions: global (T), the weak copies of inline and template functions (W) and the file's own (t),
    # so that every instruction built for this level sits in a function named for it.
    "$NM" --defined-only "$tmp" | awk -v s=".$level" '$2 == "T" || $2 == "W" || $2 == "t" {print $3, $3 s}' | sort -u >"$out.map"
    "$OBJCOPY" --redefine-syms="$out.map" "$tmp" "$out"
    rm -f "$tmp"
    ;;
dispatch)
    out=$1
    shift
    base=$1
    levels=()
    for object in "$@"; do
        name=$(basename "$object" .o)
        levels+=("${name#kernels_}")
    done
    baseSuffix=".${levels[0]}"
    mapfile -t entries < <("$NM" --defined-only "$base" | awk -v s="$baseSuffix" \
        '$2 == "T" && substr($3, length($3) - length(s) + 1) == s {print substr($3, 1, length($3) - length(s))}' | sort)
    for object in "$@"; do
        level=$(basename "$object" .o)
        level=${level#kernels_}
        have=$("$NM" --defined-only "$object" | awk -v s=".$level" \
            '$2 == "T" && substr($3, length($3) - length(s) + 1) == s {print substr($3, 1, length($3) - length(s))}' | sort)
        if [ "$have" != "$(printf '%s\n' "${entries[@]}")" ]; then
            echo "isa_variants.sh: the $level kernels define other functions than the baseline ones" >&2
            exit 1
        fi
    done
    {
        echo "// Written by cmake/isa_variants.sh: each kernel function the dispatched files define is an"
        echo "// indirect function, resolved once while the program is loaded to the copy for the widest"
        echo "// instruction set the processor has."
        echo "#include \"platform/instruction_set.h\""
        echo
        echo "using VelkoraKernelEntry = void();"
        echo "extern \"C\" {"
        i=0
        for entry in "${entries[@]}"; do
            for level in "${levels[@]}"; do
                echo "void velkora_kernel_${i}_${level}() __asm__(\"${entry}.${level}\");"
            done
            echo "static VelkoraKernelEntry* velkora_kernel_${i}_resolve() {"
            echo "    switch (velkora::RunningInstructionSet()) {"
            n=1
            for level in "${levels[@]}"; do
                if [ "$n" -gt 1 ]; then
                    echo "    case static_cast<velkora::InstructionSet>($n):"
                    echo "        return &velkora_kernel_${i}_${level};"
                fi
                n=$((n + 1))
            done
            echo "    default:"
            echo "        return &velkora_kernel_${i}_${levels[0]};"
            echo "    }"
            echo "}"
            echo "void velkora_kernel_${i}() __asm__(\"${entry}\") __attribute__((ifunc(\"velkora_kernel_${i}_resolve\")));"
            i=$((i + 1))
        done
        echo "}"
    } >"$out.tmp"
    mv "$out.tmp" "$out"
    ;;
*)
    echo "usage: isa_variants.sh rename LEVEL OUT.o OBJECT... | dispatch OUT.cpp LEVEL_OBJECT..." >&2
    exit 64
    ;;
esac
