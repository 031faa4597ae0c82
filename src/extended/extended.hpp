// Exact IEEE 754 arithmetic on integers: the double-extended format (64-bit
// significand, as the x87 holds it) and double, rounded to nearest with ties to
// even.
//
// The zone and beam functions must give the same bits on every host. Hardware
// extended arithmetic cannot promise that: a Windows caller may run the x87 at
// 53- or 24-bit precision, MSVC and ARM64 have no 80-bit long double, and SSE
// results follow the caller's MXCSR rounding mode and FTZ/DAZ. Everything here
// is integer work on the significands, so no floating-point instruction runs,
// no floating-point exception can be raised, and the caller's floating-point
// state cannot reach the result. Only 64-bit integers are used (no __int128):
// the same code serves 32-bit targets. No long double either: the module is
// what stands in for it.
//
// All functions are constexpr, so tables of constants can be formed at compile
// time by the very steps that run at run time.
//
// The layers, each in its own header and each using only those above it:
//   uint128.hpp      128-bit unsigned integers in two 64-bit limbs;
//   value.hpp        the unpacked value (Extended) and its plain constructors;
//   format.hpp       the two formats (extended, double) and double's bit fields;
//   rounding.hpp     an exact magnitude rounded once to a format;
//   specialize.hpp   the x87's NaN and integer-indefinite rules;
//   conversions.hpp  double <-> extended, int64 -> extended, extended -> int64;
//   operations.hpp   add, multiply, divide (one special-case prologue).
// Users include this header.
#pragma once

#include "extended/conversions.hpp"
#include "extended/operations.hpp"
#include "extended/value.hpp"
