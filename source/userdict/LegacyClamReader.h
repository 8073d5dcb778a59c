#pragma once
// Reads the words of a legacy clam file (an engine word list of one language) with the engine,
// decoding its keys with the language's phonetic data. Every engine record it makes (the
// phonetic data, the page cache and the clam) is released on every path.
//
// Concurrency: each call makes and frees its own records; any thread.

#include "FileURL.h"
#include "LM_UniString.h"

#include <string>
#include <vector>

namespace quorlex {

// How reading a legacy clam ended; the values are the migration's status codes.
constexpr short kLegacyClamRead = 0;
constexpr short kLegacyClamNoPhoneticData = -454;
constexpr short kLegacyClamNoPageCache = -455;
constexpr short kLegacyClamNotOpened = -456;

// The phonetic data file of a legacy folder code in the engine's data folder: the code
// followed by "phon.env".
FileURL LegacyPhoneticDataFile(const FileURL &dataFolder, const std::string &folderCode);

// Appends the clam's words, converted from the code page of the folder code's engine language
// and translated to word-list units (MerTranslateToWordListUnits); empty entries are left out.
// Returns how reading ended; words are appended only when it is kLegacyClamRead. A clam whose
// structure breaks off while it is read counts as not opened.
short ReadLegacyClamWords(const FileURL &clamFile, const FileURL &dataFolder,
                          const std::string &folderCode, std::vector<LM_UniString> &words);

} // namespace quorlex
