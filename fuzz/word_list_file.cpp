// Fuzzes the user word-list file reader: the input is a word-list file, read from a real file
// (a memory file reached by name, as the store opens its files) into entries, handed out as the
// words a list and spelling take, and written out again; the rewrite must read back as the same
// entries and every word handed out must pass as one a list could hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LM_UniString.h"
#include "memory_file.h"
#include "userdict/WordChecks.h"
#include "userdict/WordListEntry.h"
#include "userdict/WordListFile.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const int file = fuzz::MemoryFileOf("word-list", data, size);
    if (file < 0)
        return 0;
    const FileURL path(fuzz::PathOfMemoryFile(file));
    WordListEntries entries;
    WordListFileVersion version;
    if (LoadWordListEntries(path, entries, &version) != 0)
        return 0;
    if (!version.known || version.size != size)
        __builtin_trap();
    LM_UniString word;
    for (const std::string &entry : entries) {
        if (entry.empty())
            __builtin_trap();
        if (!EntryTextToWord(entry, word) || !IsWordForSpelling(word))
            continue;
        // A word handed on is one an entry holds faithfully.
        std::string back;
        if (!WordToEntryText(word, back) || back != entry)
            __builtin_trap();
    }
    const std::string rewritten = WordListFileText(entries);
    const std::vector<std::string> again = SplitWordListText(rewritten);
    if (WordListEntries(again.begin(), again.end()) != entries || again.size() != entries.size())
        __builtin_trap();
    return 0;
}
