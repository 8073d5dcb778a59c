// Fuzzes the engine's word conversions: the first input byte picks a language (0 to 40, so
// invalid numbers are reached too), the rest is UTF-16 (little-endian) for mer_u_word_set and,
// as raw bytes, an 8-bit word for mer_word_set and UTF-8 for mer_utf8_to_u. Beyond memory
// errors it checks that a complete word converts back to its rewritten UTF-16 form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/strings.h"
#include "engine/base/utf8.h"
#include "engine/text/codepage.h"
#include "engine/text/word.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const uint32_t language = data[0] % 41;
    const uint8_t *rest = data + 1;
    const size_t n = size - 1;

    std::vector<uint16_t> text(n / 2 + 1, 0);
    for (size_t i = 0; i + 1 < n; i += 2)
        text[i / 2] = static_cast<uint16_t>(rest[i] | (rest[i + 1] << 8));
    for (auto &u : text)
        if (u == 0)
            u = ' '; // keep the whole input inside one word
    text.back() = 0;

    mer_word w;
    int r = mer_u_word_set(text.data(), &w, language);
    if (r < 0 || r > 4)
        std::abort();
    if (r == 2) {
        uint16_t rewritten[MER_WORD_UNICODE];
        mer_u_normalize_for(rewritten, w.unicode, MER_WORD_UNICODE, nullptr, language);
        uint16_t back[MER_WORD_UNICODE];
        int cut = 0;
        mer_cp_to_u(back, w.native, MER_WORD_UNICODE, &cut, language);
        if (cut || std::memcmp(back, rewritten, (mer_u_strlen(rewritten) + 1) * 2) != 0)
            std::abort();
    }
    mer_word_utf8(&w);

    std::vector<char> native(rest, rest + n);
    native.push_back(0);
    mer_word v;
    if (mer_word_set(native.data(), &v, language) > 4)
        std::abort();

    std::vector<char> cp(n * 3 + 8);
    mer_u_to_cp(cp.data(), text.data(), cp.size(), nullptr, language);
    std::vector<uint16_t> u(n + 8);
    mer_cp_to_u(u.data(), native.data(), u.size(), nullptr, language);
    mer_u_strip_marks(u.data(), text.data(), u.size(), language, nullptr);

    mer_cfconv_token token = mer_cfconv_acquire();
    mer_utf8_to_u(u.data(), u.size(), reinterpret_cast<const char *>(rest), n, token);
    char utf8[64];
    mer_u_to_utf8(utf8, sizeof utf8, text.data(), token);
    mer_cfconv_release(token);
    return 0;
}
