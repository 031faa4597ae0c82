#!/usr/bin/env bash
# The targets that the set-up builds and the test command runs, in order.
echo linux-x64 windows-x64 windows-x86 linux-aarch64 linux-asan linux-tsan linux-fuzz
