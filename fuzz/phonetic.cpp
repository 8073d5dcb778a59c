// Fuzzes the phonetic data reader and everything that works on its tables: transcription,
// groups, keys, the word of a key, the tolerant comparison and the similarity measure.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/lexicon/phonetic.h"

using namespace quorlex;

namespace {
void Ignore(const std::uint8_t *, std::uint32_t, std::uint32_t, void *, std::uint32_t *) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::uint32_t status = 0;
    mer_phon *phon = mer_phon_load_bytes(data, size, &status);
    if (!phon)
        return 0;
    static const char *const kWords[] = {
        "a",
        "ship",
        "letter",
        "knight",
        "caf\x82",
        "x\x08Xy",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "it's",
        "zz"};
    // One key row per word of kWords; the literal 9 here and in the loops below must change with
    // that list.
    std::uint8_t keys[9][256];
    for (int i = 0; i < 9; ++i) {
        const auto *w = reinterpret_cast<const std::uint8_t *>(kWords[i]);
        std::uint8_t pairs[600];
        mer_phon_transcribe(w, pairs, sizeof pairs, phon);
        std::uint8_t group[3];
        mer_phon_group(pairs, group, phon);
        // The flag i & 1 alternates, so "a" gets 0 and "ship" gets 1.
        mer_phon_key(w, keys[i], sizeof keys[i], i & 1, phon);
        std::uint8_t back[128];
        mer_phon_key_word(keys[i], back, sizeof back, phon);
    }
    // Compares all 81 ordered pairs, each key with itself included; the flag depends on the first
    // key alone, so key 6 passes 6 & 3 = 2.
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            mer_phon_compare(keys[i], static_cast<std::uint32_t>(i & 3), keys[j], phon);
    mer_phon_sim sim;
    std::uint8_t group[3];
    // Fills sim for "letter", which the candidate calls below then read.
    mer_phon_sim_setup(reinterpret_cast<const std::uint8_t *>(kWords[2]), 0, phon, Ignore, nullptr,
                       &sim, group);
    const std::uint8_t attrs[] = {1, 2, 0};
    for (int i = 0; i < 9; ++i) {
        std::uint32_t score;
        // A zero in either of the first two bytes ends the key there, and keys[i] + 2 would then
        // start beyond its terminator.
        if (keys[i][0] && keys[i][1])
            mer_phon_sim_candidate(keys[i] + 2, attrs, &sim, &score);
    }
    mer_phon_free(phon);
    return 0;
}
