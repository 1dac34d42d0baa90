#!/bin/sh
# Kills a workstation posting generic entries 100 times (SIGKILL at random
# moments) and checks after each kill that every registration is whole, the
# counters match the records, the running totals are the sums of the lines and
# every file passes SQLite's integrity check.
#   bench/kill_registrations.sh [BUILD_DIR] [KILLS]
build=${1:-build}
kills=${2:-100}
LEDRANO_KILLS=$kills QT_QPA_PLATFORM=offscreen \
    "$build/tests/journal_tests" --gtest_filter='KillTest.*'
