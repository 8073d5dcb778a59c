// Fuzzes the legacy clam reader of the legacy import: the input is a legacy clam file (its
// second byte picks the engine language), read from a real file (a memory file reached by
// name, as the import hands its files to the engine) with the engine's default phonetic data;
// every word taken must be free of control characters but the word list's marks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LM_UniString.h"
#include "engine/lexicon/phonetic.h"
#include "memory_file.h"
#include "stores/MerUnitTranslation.h"
#include "userdict/LegacyClamReader.h"
#include "userdict/WordChecks.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0 || size > kLegacyFileLimit)
        return 0;
    const int file = fuzz::MemoryFileOf("legacy-clam", data, size);
    if (file < 0)
        return 0;
    std::uint32_t status = 0;
    static mer_phon *const phon = mer_phon_default(&status);
    if (!phon)
        return 0;
    const std::uint32_t language = size > 1 && data[1] >= 1 && data[1] <= 39 ? data[1] : 1;
    phon->language = language;
    std::vector<LM_UniString> words;
    unsigned refused = 0;
    const short read =
        ReadLegacyClamEntries(fuzz::PathOfMemoryFile(file), phon, language, size, words, &refused);
    if (read != kLegacyClamRead && !words.empty())
        __builtin_trap();
    for (const LM_UniString &word : words) {
        if (word.length() == 0)
            __builtin_trap();
        for (unsigned long i = 0; i < word.length(); ++i)
            if (IsRefusedControl(word.c_str()[i]))
                __builtin_trap();
    }
    return 0;
}
