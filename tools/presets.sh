#!/usr/bin/env bash
# The targets that the set-up builds and the test command runs, in order: the
# workflow presets of CMakePresets.json, one per target. The bench preset has
# none; it is built and run by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lines of the form:   "linux-x64"     - Configure, build and test linux-x64
presets=$(cmake --list-presets=workflow | sed -n 's/^ *"\([^"]*\)".*$/\1/p')
if [[ -z $presets ]]; then
    echo "CMakePresets.json names no workflow preset" >&2
    exit 1
fi
echo "${presets//$'\n'/ }"
