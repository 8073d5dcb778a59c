// The form check: whether the form in which a dictionary stored a word admits the form in which
// the word was written (case and full stops).
#include "engine/text/wordform.h"

namespace quorlex {

namespace {
// The eleven form values and, per value, the stored values it accepts (bit j: the j-th value).
constexpr std::uint32_t kForms[11] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 16, 20};
constexpr std::uint16_t kAccepts[11] = {
    0x001, // 1: 1
    0x003, // 2: 1, 2
    0x107, // 3: 1, 2, 3, 11
    0x009, // 5: 1, 5
    0x01B, // 6: 1, 2, 5, 6
    0x13F, // 7: 1, 2, 3, 5, 6, 7, 11
    0x040, // 9: 9
    0x0C0, // 10: 9, 10
    0x1C0, // 11: 9, 10, 11
    0x200, // 16: 16
    0x600, // 20: 16, 20
};

int form_index(std::uint32_t f) {
    for (int i = 0; i < 11; ++i)
        if (kForms[i] == f)
            return i;
    return -1;
}
} // namespace

int mer_form_check(std::uint32_t looked_for, std::uint32_t stored) {
    const int f = form_index(looked_for), v = form_index(stored & 31);
    if (f < 0 || v < 0)
        return 0;
    return (kAccepts[f] >> v) & 1;
}

} // namespace quorlex
