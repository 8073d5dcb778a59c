// Fuzzes the legacy text reader of the legacy import: the input is a legacy word-list file whose
// tokens become word-list words (the engine's marks translated) and then pass the word checks
// as the import runs them; every word or pair that passes must be one a word list writes and
// reads back as itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LM_UniString.h"
#include "userdict/LegacyMigration.h"
#include "userdict/WordChecks.h"
#include "userdict/WordListEntry.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    unsigned refused = 0;
    const std::vector<LM_UniString> words = LegacyTextFileWords(bytes, refused);
    for (bool pairs : {true, false}) {
        const CheckedLegacyWords checked = CheckLegacyWords(words, pairs);
        if (checked.passed.size() + checked.refused != words.size())
            __builtin_trap();
        for (const LM_UniString &word : checked.passed) {
            if (!IsWordForSpelling(word))
                __builtin_trap();
            std::string entry;
            LM_UniString back;
            if (!WordToEntryText(word, entry) || !EntryTextToWord(entry, back) ||
                back.compare(word) != 0)
                __builtin_trap();
        }
    }
    return 0;
}
