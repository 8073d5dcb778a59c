#pragma once
// Reads the words of a legacy clam file (an engine word list of one language) with the engine,
// decoding its keys with the language's phonetic data. Every engine record it makes (the
// phonetic data, the page cache and the clam) is released on every path.
//
// Concurrency: each call makes and frees its own records; any thread.

#include "FileURL.h"
#include "LM_UniString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorlex {

struct mer_phon;

// How reading a legacy clam ended; the values are the migration's status codes.
constexpr short kLegacyClamRead = 0;
constexpr short kLegacyClamNoPhoneticData = -454;
constexpr short kLegacyClamNoPageCache = -455;
constexpr short kLegacyClamNotOpened = -456;

// The phonetic data file of a legacy folder code in the engine's data folder: the code
// followed by "phon.env".
FileURL LegacyPhoneticDataFile(const FileURL &dataFolder, const std::string &folderCode);

// The largest legacy file, text or clam, that is read (4 MiB).
constexpr std::size_t kLegacyFileLimit = std::size_t(4) << 20;

// Appends the clam's words, converted from the code page of the folder code's engine language
// and translated to word-list units (MerTranslateToWordListUnits); empty entries, and entries
// with a control character that is no engine mark (MerHasOnlyEngineMarks), are left out and
// counted in refused when given. Returns how reading ended; words are appended only when it is
// kLegacyClamRead. A clam whose structure breaks off while it is read counts as not opened, and
// so does a path that is no regular file (a link to one is followed) or a file larger than
// kLegacyFileLimit.
short ReadLegacyClamWords(const FileURL &clamFile, const FileURL &dataFolder,
                          const std::string &folderCode, std::vector<LM_UniString> &words,
                          unsigned *refused = nullptr);
// The same for a clam the caller opened and checked (a regular file of at most
// kLegacyFileLimit bytes): the engine reads it through the descriptor, so no other file takes
// its place; path names it when the descriptor cannot be reached by name.
short ReadLegacyClamDescriptor(int fd, const std::string &path, const FileURL &dataFolder,
                               const std::string &folderCode, std::vector<LM_UniString> &words,
                               unsigned *refused = nullptr);
// The reading itself, with phonetic data loaded and the engine language given: the clam at the
// path (which the engine opens by name) read as above; kLegacyClamNoPageCache or
// kLegacyClamNotOpened when it cannot be. A walk that finds more than maxEntries entries (the
// file's size: no file holds more) counts as not opened, so a clam whose structure runs in a
// circle ends.
short ReadLegacyClamEntries(const std::string &clamPath, mer_phon *phonetic, std::uint32_t language,
                            std::size_t maxEntries, std::vector<LM_UniString> &words,
                            unsigned *refused = nullptr);

} // namespace quorlex
