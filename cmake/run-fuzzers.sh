#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every built fuzzer for a while from its committed seed corpus; the first failure fails the whole run.
# A fuzzer fails when it finds a crash, a leak or undefined behaviour, when one input takes longer than the
# timeout (a picture that does not end), or when it cannot start (a missing corpus, for instance).
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
shopt -s nullglob
fuzzers=("$build"/fuzz/fuzz_*)
[ ${#fuzzers[@]} -gt 0 ] || { echo "no fuzzers built in $build/fuzz" >&2; exit 1; }
for f in "${fuzzers[@]}"; do
    n=${f##*/fuzz_}
    seeds=fuzz/corpus/$n
    if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
        echo "fuzzer $n has no seed corpus in $seeds" >&2
        exit 1
    fi
    mkdir -p "$build/corpus-$n" "$build/artifacts-$n"
    echo "== $f ($seconds s)"
    log="$build/fuzz-$n.log"
    status=0
    "$f" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts-$n/" "$build/corpus-$n" "$seeds" >"$log" 2>&1 || status=$?
    tail -n 4 "$log"
    if [ $status -ne 0 ]; then
        echo "fuzzer $n failed with status $status; the input that failed is in $build/artifacts-$n/" >&2
        grep -E "ERROR|SUMMARY|runtime error|timeout" "$log" | head -n 20 >&2 || true
        exit $status
    fi
done
