#!/usr/bin/env bash
# The check for test-only functions passes on the sources and, on a small tree, names each
# function of a header that no program code uses, and no function that is used.
# SPDX-License-Identifier: GPL-3.0-or-later
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check_test_only.sh
bash "$check" || { echo "FAIL: a program header declares a function only tests use"; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/platform" "$tree/window" "$tree/tests/platform" "$tree/bench"
cat >"$tree/platform/box.h" <<'CODE'
#pragma once
// Cases: each function is used by the code named after it, or not at all.
int used_elsewhere(int x);
int used_in_own_file(int x);
std::string only_tests_call_it(const Box& box);
void only_a_comment_names_it();
inline bool inline_unused() { return true; }
const char* overloaded(int);
template <typename T>
T only_a_benchmark_calls_it(T t);
void read_settings();
CODE
cat >"$tree/platform/box.cpp" <<'CODE'
// The definitions, and a use of one of them in its own file.
#include "platform/box.h"
int used_elsewhere(int x) { return x; }
int used_in_own_file(int x) { return x + 1; }
static int twice(int x) { return 2 * used_in_own_file(x); }
std::string only_tests_call_it(const Box& box) { return {}; }
void only_a_comment_names_it() {}  // only_a_comment_names_it is called by nobody
const char* overloaded(int) { return ""; }
const char* table[] = {overloaded(1)};
CODE
cat >"$tree/window/user.cpp" <<'CODE'
// A program's use.
#include "platform/box.h"
int f() { return used_elsewhere(3); }
CODE
cat >"$tree/tests/platform/box_test.cpp" <<'CODE'
// A test's use does not count.
TEST(box, X) { only_tests_call_it(Box{}); inline_unused(); }
CODE
cat >"$tree/bench/box_bench.cpp" <<'CODE'
// Nor a benchmark's.
void run() { only_a_benchmark_calls_it(1); }
CODE
out=$(bash "$check" "$tree") && { echo "FAIL: test-only functions passed"; exit 1; }
expected=(only_tests_call_it only_a_comment_names_it inline_unused only_a_benchmark_calls_it)
for name in "${expected[@]}"; do
  grep -qxF "platform/box.h: $name is used by no program (move it to tests/support/, or use it)" <<<"$out" ||
    { echo "FAIL: not reported: $name"; echo "$out"; exit 1; }
done
[[ $(grep -c . <<<"$out") == "${#expected[@]}" ]] || { echo "FAIL: more was reported:"; echo "$out"; exit 1; }
echo "test_only_functions: ok"
