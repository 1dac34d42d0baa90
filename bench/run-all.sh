#!/bin/sh
# Builds the side-by-side benchmarks and runs them one after the other; each
# times the program and its limit alternately and prints one line of the
# table, ending in the ratio and its aim. Exits non-zero when a ratio is above
# its aim (or a benchmark failed).
#   bench/run-all.sh [BUILD_DIR]
# BENCH_ITERATIONS overrides every benchmark's iteration count; BENCH_JOBS the
# build's parallel jobs (3).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
ramdisk=${BENCH_RAMDISK:-/dev/shm}
benches="registration_bench balancesheet_bench rebuildtotals_bench journalbook_bench startup_bench archive_bench vatregister_bench vatsettlement_bench"

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 2
fi
# shellcheck disable=SC2086
cmake --build "$build" --parallel "${BENCH_JOBS:-3}" --target $benches >/dev/null || {
    echo "build failed" >&2
    exit 2
}

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
bin=$build/bench
status=0
printf '%-28s %10s %10s\n' operation Ledrano limit
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for command in \
    "$bin/registration_bench" \
    "$bin/registration_bench --folder=$ramdisk --name=registration_(RAM_disk) --aim=2" \
    "$bin/balancesheet_bench" \
    "$bin/rebuildtotals_bench" \
    "$bin/journalbook_bench" \
    "$bin/startup_bench" \
    "$bin/archive_bench" \
    "$bin/vatregister_bench" \
    "$bin/vatsettlement_bench"; do
    # shellcheck disable=SC2086
    out=$($command 2>/dev/null)
    code=$?
    line=$(printf '%s\n' "$out" | grep -E 'ratio [0-9.]+  aim [0-9.]+$')
    if [ -n "$line" ]; then
        printf '%s\n' "$line" | tr '_' ' '
    else
        echo "${command##*/}: no result" >&2
    fi
    [ "$code" -ne 0 ] && status=1
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
