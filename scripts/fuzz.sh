#!/usr/bin/env bash
# Builds the fuzz targets (clang: libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for a bounded time on a copy of its seed corpus in fuzz/corpus/, so the committed
# corpus does not grow. Fails when any target finds a crash, a hang, a leak or a failed check;
# the input that did it is kept in $FUZZ_BUILD_DIR/fuzz-artifacts/ for the regression test.
#
#   FUZZ_BUILD_DIR  build directory (build-fuzz)
#   FUZZ_SECONDS    seconds per target (45)
#   FUZZ_JOBS       targets run at the same time (the number of processors)
#   FUZZ_TARGETS    which targets, by name (all of them)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-45}
jobs=${FUZZ_JOBS:-$(nproc)}
read -r -a targets <<<"${FUZZ_TARGETS:-highscore_lines highscore_file registry_file settings_fields help_file desktop_exec user_dirs wave}"

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed (Debian: clang and libclang-rt-dev)" >&2
    exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKREISLA_FUZZ=ON -DKREISLA_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_targets
echo "fuzz.sh: built in $((SECONDS - started)) s"

# The targets write their files under TMPDIR; memory is much faster than a disk for that.
base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
work=$(mktemp -d "$base/kreisla-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
artifacts="$(cd "$build" && pwd)/fuzz-artifacts"
mkdir -p "$artifacts" "$work/tmp"

run_target() {
    local name=$1
    cp -r "fuzz/corpus/$name" "$work/corpus-$name"
    local status=0
    TMPDIR="$work/tmp" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/fuzz/fuzz_$name" "$work/corpus-$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
        >"$work/$name.log" 2>&1 || status=$?
    echo "$status" >"$work/$name.status"
}

echo "fuzz.sh: ${#targets[@]} targets, $seconds s each, $jobs at a time"
running=0
for name in "${targets[@]}"; do
    run_target "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

failed=0
printf '%-16s %10s %10s %8s  %s\n' target runs "runs/s" cov result
for name in "${targets[@]}"; do
    log="$work/$name.log"
    status=$(cat "$work/$name.status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -1)
    result=ok
    if [ "$status" != 0 ]; then
        result="FAILED (exit $status)"
        failed=1
    fi
    printf '%-16s %10s %10s %8s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "${cov:-?}" "$result"
done
if [ "$failed" != 0 ]; then
    for name in "${targets[@]}"; do
        if [ "$(cat "$work/$name.status")" != 0 ]; then
            echo "---- $name"
            grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse|INITED|RELOAD)' "$work/$name.log" | tail -60
        fi
    done
    echo "fuzz.sh: a target failed; its input is in $artifacts/" >&2
fi
echo "fuzz.sh: done in $((SECONDS - started)) s"
exit "$failed"
