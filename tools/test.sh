#!/usr/bin/env bash
# Builds (where needed) and runs every test on every target, then prints one
# summary line over all of them.
set -uo pipefail
cd "$(dirname "$0")/.."

presets=$(tools/presets.sh) || exit 1

passed=0
failed=0
status=0
for preset in $presets; do
    echo "=== $preset"
    started=$SECONDS
    # Configure output only when it matters: on failure, or when CMake warns.
    if ! configure_output=$(cmake --preset "$preset" 2>&1); then
        printf '%s\n' "$configure_output"
        echo "configure of $preset failed"
        status=1
        failed=$((failed + 1))
        continue
    fi
    if grep -q 'CMake .*Warning' <<<"$configure_output"; then
        printf '%s\n' "$configure_output"
    fi
    if ! cmake --build --preset "$preset"; then
        echo "build of $preset failed"
        status=1
        failed=$((failed + 1))
        continue
    fi
    log=$(mktemp)
    ctest --preset "$preset" 2>&1 | tee "$log"
    rc=${PIPESTATUS[0]}
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
    rm -f "$log"
    if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
        failed=$((failed + BASH_REMATCH[1]))
        passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
    else
        failed=$((failed + 1))
    fi
    [[ $rc -eq 0 ]] || status=1
    echo "=== $preset: $((SECONDS - started)) s"
done
echo "total: $passed passed, $failed failed"
exit $status
