// Form helpers: the screen's scale, the font size for a density, and the
// configuration form's controls by protocol.
#include "libconfig/form_helpers.hpp"

#include "platform/platform.hpp"
#include "velacore.h"

#include <atomic>
#include <bit>
#include <cstdint>

namespace velacore {

float scaledPixelPerInch(std::int32_t pixelsPerInch) noexcept {
    if (pixelsPerInch == 0)
        return 0.0f;
    const std::uint32_t signBit = pixelsPerInch < 0 ? 0x8000'0000u : 0u;
    // The magnitude, INT32_MIN included.
    const std::uint64_t magnitude =
        pixelsPerInch < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(pixelsPerInch)
                          : static_cast<std::uint64_t>(pixelsPerInch);

    // magnitude * 2^31 / 96 = quotient + remainder / 96, quotient below 2^56;
    // even for magnitude 1 it has at least 25 bits, so the 24 bits of the
    // single-precision significand and a rounding bit all lie in it.
    constexpr int kScale = 31;
    const std::uint64_t numerator = magnitude << kScale;
    const std::uint64_t quotient = numerator / 96;
    const bool remainderIsZero = numerator % 96 == 0;

    const int droppedBits = std::bit_width(quotient) - 24;
    std::uint64_t significand = quotient >> droppedBits;
    const std::uint64_t dropped = quotient & ((std::uint64_t{1} << droppedBits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (droppedBits - 1);
    // Round to nearest, ties to even; a non-zero remainder lies beyond the tie.
    if (dropped > half || (dropped == half && (!remainderIsZero || (significand & 1) != 0)))
        ++significand;
    int exponent = droppedBits - kScale; // value = significand * 2^exponent
    if (significand == (std::uint64_t{1} << 24)) {
        significand >>= 1;
        ++exponent;
    }
    // significand in [2^23, 2^24): the unbiased exponent is exponent + 23,
    // always in the normal range here.
    const auto biasedExponent = static_cast<std::uint32_t>(exponent + 23 + 127);
    const auto fraction = static_cast<std::uint32_t>(significand) & 0x007F'FFFFu;
    return std::bit_cast<float>(signBit | (biasedExponent << 23) | fraction);
}

std::int32_t formFontSize(std::int32_t pixelsPerInch) noexcept {
    if (pixelsPerInch > 120)
        return 7;
    if (pixelsPerInch > 96)
        return 8;
    return 9;
}

namespace {

// The screen's density, read once per load of the library, on first use
// rather than at load time, where user32 and gdi32 must not be called. No
// value the screen gives is INT32_MIN, which stands for "not read yet".
constexpr std::int32_t kNotRead = INT32_MIN;
std::atomic<std::int32_t> gScreenPixelsPerInch{kNotRead};

void setVisible(HostControl* control, bool visible) {
    control->ops->setVisible(control, visible ? 1 : 0);
}
void setEnabled(HostControl* control, bool enabled) {
    control->ops->setEnabled(control, enabled ? 1 : 0);
}

} // namespace

std::int32_t screenPixelsPerInch() noexcept {
    std::int32_t density = gScreenPixelsPerInch.load(std::memory_order_relaxed);
    if (density != kNotRead)
        return density;
    // Threads that come first at the same time may each read the screen; the
    // first answer kept is the one every later call gives.
    const std::int32_t read = platform::systemPlatform().screenPixelsPerInch();
    if (gScreenPixelsPerInch.compare_exchange_strong(density, read, std::memory_order_relaxed))
        return read;
    return density;
}

} // namespace velacore

extern "C" {

float VELACORE_CALL GetScaledPixelPerInch(void) {
    return velacore::scaledPixelPerInch(velacore::screenPixelsPerInch());
}

std::int32_t VELACORE_CALL GetFormFontSize(std::int32_t pixelsPerInch) {
    return velacore::formFontSize(pixelsPerInch);
}

void VELACORE_CALL SetConfigParamsInterfaceByProtocol(ConfigParamsForm* form,
                                                      std::uint32_t protocolCode) {
    const auto highHalf = static_cast<std::uint16_t>(protocolCode >> 16);
    const auto lowHalf = static_cast<std::uint16_t>(protocolCode & 0xFFFFu);

    if (highHalf < 6) {
        velacore::setVisible(form->shownControl, false);
        form->switchedControl->ops->furtherOperation(form->switchedControl, 0);
        velacore::setEnabled(form->switchedControl, false);
        velacore::setEnabled(form->conditionalControl, false);
        return;
    }
    velacore::setVisible(form->shownControl, true);
    velacore::setEnabled(form->switchedControl, true);
    // Any other low half leaves the conditional control as it is.
    if (lowHalf == 5 || lowHalf == 2)
        velacore::setEnabled(form->conditionalControl, true);
}

} // extern "C"
