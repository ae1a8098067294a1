#!/usr/bin/env bash
# The fuzzing runner against stand-in fuzzers: it passes only a target that
# ran inputs and found nothing, and every fuzz target has its seeds.
# Run: run_fuzz_test.sh SOURCE_FOLDER
set -uo pipefail
source_folder=$1
runner=$source_folder/fuzz/run_fuzz.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # what, expected status (0 or 1), then the command
  local what=$1 expected=$2
  shift 2
  "$@" >"$work/out" 2>&1
  local status=$?
  if ((expected == 0 ? status != 0 : status == 0)); then
    echo "FAIL: $what: status $status"
    sed 's/^/  /' "$work/out"
    failures=$((failures + 1))
  fi
}

# A stand-in for a libFuzzer target: prints what a run of `units` inputs
# prints, and with `crash` leaves an artifact and fails as libFuzzer does.
stand_in() {  # name, units, crash (yes or no), exit status
  cat >"$work/$1" <<SCRIPT
#!/usr/bin/env bash
for argument; do case \$argument in -artifact_prefix=*) prefix=\${argument#*=} ;; esac; done
[[ $3 == yes ]] && { echo "==1==ERROR: AddressSanitizer: heap-buffer-overflow"; : >"\${prefix}crash-0"; }
echo "Done $2 runs in 1 second(s)"
echo "stat::number_of_executed_units: $2"
exit $4
SCRIPT
  chmod +x "$work/$1"
}

mkdir -p "$work/seeds" "$work/empty"
echo seed >"$work/seeds/one"
stand_in good 1000 no 0
stand_in idle 0 no 0
stand_in crashing 12 yes 1
stand_in failing 5 no 1

check "a target that ran and found nothing" 0 "$runner" "$work/good" "$work/seeds" "$work/run" good 1
check "a target that ran no input" 1 "$runner" "$work/idle" "$work/seeds" "$work/run" idle 1
check "a target without seeds" 1 "$runner" "$work/good" "$work/empty" "$work/run" empty 1
check "a target without a seed folder" 1 "$runner" "$work/good" "$work/missing" "$work/run" missing 1
check "a target that crashed" 1 "$runner" "$work/crashing" "$work/seeds" "$work/run" crashing 1
check "a crash left by an earlier run" 1 "$runner" "$work/good" "$work/seeds" "$work/run" crashing 1
check "a fuzzer that failed" 1 "$runner" "$work/failing" "$work/seeds" "$work/run" failing 1

# Every target make fuzz runs is built from fuzz/ and has its own seeds.
targets=$(sed -n 's/^FUZZ_TARGETS = //p' "$source_folder/Makefile")
[[ -n $targets ]] || { echo "FAIL: no FUZZ_TARGETS in the Makefile"; failures=$((failures + 1)); }
for target in $targets; do
  [[ -f $source_folder/fuzz/${target}_fuzz.cpp ]] || { echo "FAIL: no fuzz/${target}_fuzz.cpp"; failures=$((failures + 1)); }
  seeds=("$source_folder/fuzz/corpus/$target"/*)
  [[ -f ${seeds[0]} ]] || { echo "FAIL: no seeds in fuzz/corpus/$target"; failures=$((failures + 1)); }
done

((failures == 0)) && echo "all passed"
exit $((failures > 0))
