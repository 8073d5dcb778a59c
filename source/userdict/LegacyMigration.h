#pragma once
// The import of legacy user dictionaries: the "Dictionaries" folder beside the user-dictionary
// folder holds one folder per dictionary, in it one folder per language (a legacy code or a
// locale name) with "added.txt", "added.clam", "exceptions.txt" and "excluded.txt". Their words
// become the added and excluded words of the user dictionary of that name and language. Clam
// files are read with the engine and the phonetic data of the Meridian data folder.
//
// The outcome is a status code (below), never an exception of the import's own; LM_exception
// of the dictionary manager, the word lists and the folders passes on to the caller, and any
// other failure becomes one (running out of memory LM_exception(-2)).
//
// The import stays inside the legacy root: the root may be a link, but no link below it is
// followed, and only regular files are read (opened without blocking, so a FIFO never hangs
// it). What it reads is bounded: a file of more than kLegacyFileLimit bytes is refused (status
// -4 for a text file, -456 for a clam), a token of more than kLegacyTokenLimit bytes is refused
// without being copied. Tokens holding a control character other than the engine's marks, and
// dictionary folders whose name holds one (status -104), are refused too.
//
// Each run records what it imported (LegacyImportRecord.h): the tree is imported once, and a
// later run imports again only the files that changed in it since.
//
// Concurrency: an import works on the calling thread's user-dictionary sets; imports may run on
// several threads at once (the word-list files are locked per file).

#include "LM_FileSpecifier.h"
#include "LM_UniString.h"
#include "core/ErrorCodes.h"
#include "userdict/LegacyClamReader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorlex {

// The statuses of an import; a later failure overwrites an earlier one. The codes -450, -457
// and -458 are the linguistic manager's.
constexpr short kMigrationDone = 0;
// A language folder names no language.
constexpr short kMigrationUnknownLanguage = kErrorNotAvailable;
constexpr short kMigrationFolderNotMade = -450; // the user-dictionary folder cannot be made
constexpr short kMigrationNothingFound = -451;  // no file to import, or no legacy tree
constexpr short kMigrationNoDataFolder = -452;  // the Meridian data folder is missing
constexpr short kMigrationNoPhoneticData = kLegacyClamNoPhoneticData; // -454
constexpr short kMigrationNoPageCache = kLegacyClamNoPageCache;       // -455
constexpr short kMigrationClamNotOpened = kLegacyClamNotOpened;       // -456
constexpr short kMigrationDestinationExists = -457;
constexpr short kMigrationDestinationNotMade = -458;

// The legacy file names of a language folder.
extern const char *const kLegacyAddedText;      // "added.txt"
extern const char *const kLegacyAddedClam;      // "added.clam"
extern const char *const kLegacyExceptionsText; // "exceptions.txt"
extern const char *const kLegacyExcludedText;   // "excluded.txt"

// The longest token of a legacy text file that is read (256 bytes): a longer one could never
// pass the word checks (a word has fewer than 64 UTF-16 units).
constexpr std::size_t kLegacyTokenLimit = 256;

// What an import did with the words it found; tests and callers that want to know read it.
struct LegacyImportCounts {
    unsigned imported = 0;       // words and pairs handed to the word lists
    unsigned refused = 0;        // tokens left out: too long, not UTF-8, refused by the checks
    unsigned skipped = 0;        // files not imported, since that version or content was before
    unsigned refusedFiles = 0;   // files not read: links, no regular file, too large
    unsigned refusedFolders = 0; // dictionary folders whose name no dictionary may have
};

// The Meridian data folder of the registry's shared data root:
// root + "Providers" + "Meridian" + "11.00".
FileURL LegacyMeridianDataFolder();

// Imports the legacy tree. status is the running status (the manager passes 0); result
// receives the final status; true when it is 0. counts, when given, receives what was done.
bool MigrateUserDictionaries(short &status, short &result, LegacyImportCounts *counts = nullptr);

// Reads one legacy clam file of the locale's language into words (appended). status and
// result as above.
bool MigrateCustomUserDictionary(short &status, const LM_FileSpec &clamFile,
                                 std::vector<LM_UniString> &words, const std::string &localeName,
                                 short &result);

// The tokens of a legacy text file's bytes, each once, in byte order, as word-list words (the
// engine's marks translated). Tokens longer than kLegacyTokenLimit bytes (never copied), that
// are no UTF-8, or that hold a control character other than the engine's marks are counted in
// refused and left out.
std::vector<LM_UniString> LegacyTextFileWords(const std::string &bytes, unsigned &refused);

// Splits words for adding: a word holding the pair mark becomes a misspelling-correction pair.
// Every word and pair passes the checks of a word list (WordChecks.h); what they refuse is
// counted in refused and left out.
struct CheckedLegacyWords {
    std::vector<LM_UniString> words;
    std::vector<std::pair<LM_UniString, LM_UniString>> pairs;
    // Every word and pair that passed, in its word-list form (a pair with the pair mark).
    std::vector<LM_UniString> passed;
    unsigned refused = 0;
};
CheckedLegacyWords CheckLegacyWords(const std::vector<LM_UniString> &words, bool pairsAllowed);

} // namespace quorlex
