#include "meridian/MerNativeText.h"

#include "engine/text/codepage.h"

#include <cstring>
#include <vector>

namespace quorlex {

namespace {

// An 8-bit text never needs more units than bytes: an escape of three bytes is one unit.
LM_UniString Convert(const char *text, std::uint32_t language) {
    if (!text)
        return LM_UniString();
    const std::size_t capacity = std::strlen(text) + 1;
    std::vector<std::uint16_t> units(capacity, 0);
    mer_cp_to_u(units.data(), text, capacity, nullptr, language);
    return LM_UniString(units.data());
}

} // namespace

void MerNativeText::ToUniString(const char *text, LM_UniString &out) {
    text_ = text;
    out = Convert(text, language_);
}

LM_UniString MerNativeText::ToUniString() const { return Convert(text_, language_); }

std::uint32_t MerNativeText::ToUniChars(const char *text, unsigned short *out,
                                        std::size_t capacity) const {
    if (capacity == 0)
        return 0;
    if (!text) {
        out[0] = 0;
        return 0;
    }
    return mer_cp_to_u(out, text, capacity, nullptr, language_);
}

} // namespace quorlex
