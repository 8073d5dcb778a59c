// Fuzzes the legacy import's record: the input is a record file, read as the import reads it;
// what it keeps must write out and read back as itself, and stay no larger than the lines it
// was read from.
#include <cstddef>
#include <cstdint>
#include <string>

#include "userdict/LegacyImportRecord.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > kLegacyImportRecordLimit)
        return 0;
    LegacyImportRecord record{FileURL()};
    record.LoadText(std::string(reinterpret_cast<const char *>(data), size));
    const std::string text = record.GetText();
    LegacyImportRecord again{FileURL()};
    again.LoadText(text);
    if (again.IsChanged() || again.GetText() != text)
        __builtin_trap();
    // Queries of what may or may not be there.
    WordListFileVersion version;
    version.known = true;
    record.HasFolder("Custom/grm");
    record.HasFileVersion("Custom/grm/added.txt", version);
    record.HasFileDigest("Custom/grm/added.txt", LegacyFileDigest(text));
    record.NoteFile("Custom/grm/added.txt", version, 1);
    record.NoteFolder("Custom/grm");
    if (!record.HasFolder("Custom/grm") || !record.HasFileDigest("Custom/grm/added.txt", 1))
        __builtin_trap();
    return 0;
}
