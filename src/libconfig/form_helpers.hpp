// Form helpers' arithmetic, reachable by tests without a screen.
#pragma once

#include <cstdint>

namespace velacore {

// pixelsPerInch / 96 as the nearest single-precision value (ties to even),
// computed in integers so that no floating-point state of the caller can
// change it.
float scaledPixelPerInch(std::int32_t pixelsPerInch) noexcept;

// The screen's pixels per inch, read from the system on the first call of
// this load of the library and kept.
std::int32_t screenPixelsPerInch() noexcept;

// 7 above 120, 8 from 97 to 120, 9 at 96 and below.
std::int32_t formFontSize(std::int32_t pixelsPerInch) noexcept;

} // namespace velacore
