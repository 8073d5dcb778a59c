// Fuzzes pattern hyphenation, the language rules and the split over arbitrary words. The
// patterns are a fixed file made here in memory: a break or no-break of every level between
// any two letters of a-z, some longer patterns at word edges, and whole-word exceptions. The
// first input byte picks the file's language (and its variant flag), the rest is the word.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/hyphenation/hyphenation.h"

using namespace quorlex;

namespace {

void put(std::vector<uint8_t> &out, uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Version 8, block size 1024, symbol tables that map each byte to itself (no pairs).
// Primary buckets: one per letter pair xy, whose first entry is "xy" with a value between x
// and y and whose second is "xy" plus a third letter; buckets "`x" for patterns at the start.
// Secondary buckets: "xx" + boundary exceptions for every letter x.
std::vector<uint8_t> make_file(uint8_t language) {
    struct Bucket {
        uint8_t a, b;
        std::vector<uint8_t> symbols;
    };
    std::vector<Bucket> primary, secondary;
    for (int x = 0; x < 26; ++x)
        primary.push_back(
            {0x60, uint8_t('a' + x), {2, uint8_t(2 << 3 | (1 + x % 7)), uint8_t('a' + x)}});
    for (int x = 0; x < 26; ++x)
        for (int y = 0; y < 26; ++y) {
            uint8_t l = static_cast<uint8_t>(1 + (x * 7 + y) % 7);
            primary.push_back(
                {uint8_t('a' + x),
                 uint8_t('a' + y),
                 {2, uint8_t(1 << 3 | l), uint8_t('a' + y), 3, uint8_t(3 << 3 | (8 - l)),
                  uint8_t(11 << 3 | 1), uint8_t('a' + (x + y) % 26)}});
        }
    for (int x = 0; x < 26; ++x)
        secondary.push_back(
            {uint8_t('a' + x), uint8_t('a' + x), {2, 1, 33, 40, uint8_t('a' + x), 0x60}});
    std::vector<uint8_t> index1, index2, seconds1, seconds2;
    auto index = [](const std::vector<Bucket> &bs, std::vector<uint8_t> &pairs,
                    std::vector<uint8_t> &seconds) {
        for (const auto &b : bs) {
            if (pairs.empty() || pairs[pairs.size() - 2] != b.a) {
                pairs.push_back(b.a);
                pairs.push_back(0);
            }
            ++pairs.back();
            seconds.push_back(b.b);
        }
    };
    index(primary, index1, seconds1);
    index(secondary, index2, seconds2);
    size_t t1 = 0, t2 = 0;
    for (const auto &b : primary)
        t1 += b.symbols.size() + 1;
    for (const auto &b : secondary)
        t2 += b.symbols.size() + 1;
    std::vector<uint8_t> out = {8, language, 'H', 'Y', 9, 17};
    put(out, 1024, 2);
    put(out, 0, 6);
    for (uint64_t v : {uint64_t(primary.size()), uint64_t(t1), uint64_t(index1.size()),
                       uint64_t(secondary.size()), uint64_t(t2), uint64_t(index2.size()),
                       uint64_t(0), uint64_t(0), uint64_t(0)})
        put(out, v, 4);
    for (int b = 0; b < 256; ++b)
        out.push_back(static_cast<uint8_t>(b));
    out.resize(out.size() + 256, 0);
    const size_t head = out.size() + 4 * primary.size() + index1.size() + seconds1.size() +
                        4 * secondary.size() + index2.size() + seconds2.size();
    std::vector<uint8_t> texts;
    std::vector<uint64_t> off1, off2;
    size_t at = head;
    for (auto *bs : {&primary, &secondary})
        for (const auto &b : *bs) {
            size_t len = b.symbols.size() + 1;
            if (at % 1024 + len > 1024) {
                size_t next = (at / 1024 + 1) * 1024;
                texts.resize(texts.size() + (next - at), 0);
                at = next;
            }
            (bs == &primary ? off1 : off2).push_back(at);
            texts.insert(texts.end(), b.symbols.begin(), b.symbols.end());
            texts.push_back(0);
            at += len;
        }
    for (uint64_t o : off1)
        put(out, o, 4);
    out.insert(out.end(), index1.begin(), index1.end());
    out.insert(out.end(), seconds1.begin(), seconds1.end());
    for (uint64_t o : off2)
        put(out, o, 4);
    out.insert(out.end(), index2.begin(), index2.end());
    out.insert(out.end(), seconds2.begin(), seconds2.end());
    out.insert(out.end(), texts.begin(), texts.end());
    out.resize((out.size() + 1023) / 1024 * 1024, 0);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    static const uint8_t languages[] = {1,  2,  3,  5,  6,  7,  8,  10, 11,
                                        12, 13, 17, 18, 22, 23, 28, 29, 37};
    static mer_hyph *handles[2 * sizeof languages];
    static bool made = false;
    if (!made) {
        for (size_t i = 0; i < sizeof handles / sizeof *handles; ++i) {
            uint8_t lang = languages[i / 2] | (i % 2 ? 0x80 : 0);
            std::vector<uint8_t> bytes = make_file(lang);
            uint32_t status = 0;
            handles[i] = mer_hyphopen_memory(bytes.data(), bytes.size(), 0, &status);
            if (!handles[i])
                __builtin_trap(); // the fixed file must open
        }
        made = true;
    }
    mer_hyph *h = handles[data[0] % (sizeof handles / sizeof *handles)];
    std::string word(reinterpret_cast<const char *>(data + 1), size - 1);
    word = word.substr(0, word.find('\0'));
    uint8_t marks[MER_HYPH_MARKS] = {};
    mer_hyphenate(word.c_str(), marks, h);
    mer_hyph_rules(word.c_str(), marks, h);
    char first[MER_HYPH_PART], second[MER_HYPH_PART];
    for (size_t i = 0; i < MER_HYPH_MARKS; ++i)
        if (marks[i])
            mer_hyph_split(word.c_str(), marks, marks + i, first, second);
    return 0;
}
