#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a portable program runs on every x86-64 processor: instructions beyond the baseline may only
# sit in the kernels compiled for a level (functions named NAME.x86_64_v2/_v3/_v4), each of which the
# program enters only on a processor of that level. AVX-512 (EVEX-encoded instructions) only in the v4
# copies; AVX (VEX-encoded) only in the v3 and v4 copies. Prints what it counted; fails on a stray one.
#   tools/check_portable.sh PROGRAM...   (an unstripped program: the check reads its function names)
set -euo pipefail
status=0
for program in "$@"; do
    report=$(objdump -d -w "$program" | awk '
        /^[0-9a-f]+ <.*>:$/ {
            name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
            level = 1
            if (name ~ /\.x86_64_v2$/) level = 2
            if (name ~ /\.x86_64_v3$/) level = 3
            if (name ~ /\.x86_64_v4$/) level = 4
            next
        }
        /^ +[0-9a-f]+:\t/ {
            n = split($0, field, "\t")
            if (n < 3) next
            split(field[2], bytes, " ")
            i = 1
            while (bytes[i] ~ /^(26|2e|36|3e|64|65|67)$/) i++
            if (bytes[i] == "62") { evex[level]++; if (level < 4) { strayEvex++; where[name] = 1 } }
            else if (bytes[i] == "c4" || bytes[i] == "c5") { vex[level]++; if (level < 3) { strayVex++; where[name] = 1 } }
        }
        END {
            printf "AVX-512 instructions: %d in v4 kernels, %d elsewhere\n", evex[4], strayEvex
            printf "AVX instructions: %d in v3 kernels, %d in v4 kernels, %d elsewhere\n", vex[3], vex[4], strayVex
            for (f in where) printf "beyond its level: %s\n", f
            exit (strayEvex + strayVex > 0)
        }') || status=1
    echo "$program: ${report//$'\n'/$'\n'  }"
done
exit $status
