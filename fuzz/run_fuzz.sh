#!/usr/bin/env bash
# Runs one libFuzzer target from its seeds and fails when it finds a crash,
# ends with an error, or runs no input at all (a missing or empty seed
# folder, a target that stops at once), so that `make fuzz` can never pass
# on a target that did not run.
# Run: fuzz/run_fuzz.sh FUZZER SEED_FOLDER WORK_FOLDER NAME SECONDS
# What the fuzzer finds is kept in WORK_FOLDER/corpus/NAME, a crash in
# WORK_FOLDER/NAME-*, its whole report in WORK_FOLDER/NAME.log.
set -uo pipefail
fuzzer=$1 seeds=$2 work=$3 name=$4 seconds=$5

fail() {
  echo "fuzz: $name: $1" >&2
  exit 1
}

shopt -s nullglob
seed_files=("$seeds"/*)
((${#seed_files[@]} > 0)) || fail "no seed inputs in $seeds: add a few small inputs there, in git"
old_crashes=("$work/$name"-*)
((${#old_crashes[@]} == 0)) || fail "a crash of an earlier run is still there (${old_crashes[*]}): turn it into a test, then remove it"

mkdir -p "$work/corpus/$name"
log=$work/$name.log
echo "fuzz: $name for $seconds s"
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$name-" \
  "$work/corpus/$name" "$seeds" >"$log" 2>&1
status=$?
grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|==|SUMMARY|Done)|ERROR|crash|leak' "$log"

crashes=("$work/$name"-*)
((${#crashes[@]} == 0)) || fail "found a crash, kept in ${crashes[*]}; the report is in $log"
((status == 0)) || fail "the fuzzer ended with status $status; the report is in $log"
units=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
[[ -n $units && $units -gt 0 ]] || fail "ran no input; the report is in $log"
