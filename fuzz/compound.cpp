// Fuzzes compound decomposition and the glued-word rules. Input: a language selector byte, a
// mode byte (bit 0: every text is a dictionary word, bit 1: the old German spelling), the
// dictionary's words separated by '|', a NUL, then the word to decompose.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "engine/rules/compound.h"
#include "engine/rules/elision.h"

namespace {

struct Dictionary {
    std::set<std::string> words;
    bool everything = false;
};

// Zero means the text is not in the dictionary, so hits start at 1 and the length varies the rest.
// With every text accepted, 5 bytes give 1 + 5 * 32 = 161 and 7 bytes give 1; in the set the
// remainder is by 8, so 7 bytes give 225.
std::uint32_t find(const char *text, void *context) {
    const auto *d = static_cast<const Dictionary *>(context);
    if (d->everything)
        return 1 + (std::strlen(text) % 7) * 32;
    const auto it = d->words.find(text);
    return it == d->words.end() ? 0 : static_cast<std::uint32_t>(1 + it->size() % 8 * 32);
}

const std::int32_t kLanguages[] = {2, 7, 8, 9, 10, 14, 15, 16, 18, 23, 28, 38, -2, -7, 1};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    // The remainder keeps any byte inside the table: with 15 entries, 16 gives index 1, language
    // 7. Reordering the table changes what saved inputs test.
    const std::int32_t language = kLanguages[data[0] % (sizeof kLanguages / sizeof kLanguages[0])];
    const std::uint8_t mode = data[1];
    Dictionary dict;
    dict.everything = mode & 1;
    std::size_t i = 2;
    std::string current;
    for (; i < size && data[i]; ++i) {
        if (data[i] == '|') {
            dict.words.insert(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // The last word has no '|' after it; with no words at all this stores the empty string.
    dict.words.insert(current);
    std::string word;
    // Steps over the NUL first; without one, i passes size and the word stays empty. A later NUL
    // becomes a space so that c_str() does not end the word early.
    for (++i; i < size && word.size() < 80; ++i)
        word += data[i] ? static_cast<char>(data[i]) : ' ';

    quorlex::mer_compound_ctx ctx;
    if (quorlex::mer_compound_init_find(&ctx, language, &dict, find,
                                        (mode & 2) ? "de_DE_1901" : "de_DE")) {
        std::uint8_t marks[quorlex::MER_COMPOUND_MARKS];
        std::uint32_t value = 0;
        quorlex::mer_compound_check(word.c_str(), &ctx, &value, marks, sizeof marks);
    }
    // These run whatever the selector byte is, and even when the context was not set up.
    for (std::uint32_t l : {1u, 3u, 5u, 17u, 28u}) {
        std::uint32_t start = 0, end = 0;
        quorlex::mer_word_core(word.c_str(), l, &start, &end);
    }
    std::uint32_t elision = 0, position = 0, stem = 0;
    quorlex::mer_fr_pronoun_find(word.c_str(), &elision, &position);
    quorlex::mer_hu_suffix_strip(word.c_str(), 'a', &stem);
    return 0;
}
