#include "userdict/LegacyMigration.h"

#include "IDictionary.h"
#include "IWordList.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"
#include "core/FileSystem.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/ProviderManager.h"
#include "stores/MerUnitTranslation.h"
#include "userdict/DictionaryManager.h"
#include "userdict/LegacyImportRecord.h"
#include "userdict/LegacyLanguageCodes.h"
#include "userdict/UserDictionary.h"
#include "userdict/WordChecks.h"
#include "userdict/WordListEntry.h"
#include "userdict/WordListFile.h"

#include "platform/FileDescriptor.h"
#include "platform/FolderEntries.h"
#include "platform/RegularFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <set>

namespace quorlex {

const char *const kLegacyAddedText = "added.txt";
const char *const kLegacyAddedClam = "added.clam";
const char *const kLegacyExceptionsText = "exceptions.txt";
const char *const kLegacyExcludedText = "excluded.txt";

namespace {

// The Meridian data folder below "Providers" of the shared data root.
const char kMeridianFolderName[] = "Meridian";
const char kMeridianVersionFolderName[] = "11.00";

// The names of the real folders (no links, nothing else) in an open folder, sorted.
std::vector<std::string> ListSubfolders(int folder) {
    std::vector<std::string> names;
    for (const platform::FolderEntry &entry : platform::ListOpenFolder(folder)) {
        struct stat st;
        if (entry.type != DT_LNK &&
            ::fstatat(folder, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A folder below an open folder, opened without following a link: -1 for anything else.
int OpenSubfolder(int folder, const std::string &name) {
    return ::openat(folder, name.c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The list a legacy file's words go to.
enum class LegacyList { Added, Exceptions, Excluded };

// One legacy file of a language folder, its words as read, and whether it was read.
struct LegacyFile {
    LegacyFile(const char *name_, bool clam_, LegacyList list_)
        : name(name_), clam(clam_), list(list_) {}

    const char *name;
    bool clam;
    LegacyList list;
    std::string path; // below the legacy root
    WordListFileVersion version;
    uint64_t digest = 0;
    bool read = false;
    std::vector<LM_UniString> words;
};

class LegacyImport {
public:
    LegacyImport(short &status_, LegacyImportCounts &counts_)
        : status(status_), counts(counts_), legacyRoot(GetUserLinguisticsFolder(false)),
          dataFolder(LegacyMeridianDataFolder()),
          record(FileURL(GetUserLinguisticsFolder(true), kLegacyImportRecordName)) {}

    void Run() {
        if (status == kMigrationDone)
            status = kMigrationNothingFound;
        // The root itself may be a link; nothing below it is followed.
        const platform::FileDescriptor root(
            ::open(legacyRoot.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
        if (!root.IsOpen())
            return;
        record.Load();
        try {
            for (const std::string &d : ListSubfolders(root.get()))
                ImportDictionaryFolder(root.get(), d);
        } catch (const LM_exception &) {
            // What was imported before the failure stays recorded.
            SaveRecord();
            throw;
        }
        SaveRecord();
    }

private:
    void SaveRecord() {
        try {
            record.Save();
        } catch (const LM_exception &e) {
            // Not recorded: the next run imports the same files again, whose words the word
            // lists already hold, unless the user removed them meanwhile.
            status = e.ErrorCode();
        }
    }

    void ImportDictionaryFolder(int root, const std::string &d) {
        const platform::FileDescriptor dictionary(OpenSubfolder(root, d));
        if (!dictionary.IsOpen())
            return;
        // A name that no user dictionary may have (control characters) makes none.
        if (!IsUserDictionaryName(d)) {
            ++counts.refusedFolders;
            status = kErrorNotCreated;
            return;
        }
        for (const std::string &c : ListSubfolders(dictionary.get())) {
            // A failure in one language folder leaves the others to be imported.
            try {
                ImportLanguageFolder(dictionary.get(), d, c);
            } catch (const LM_exception &e) {
                status = e.ErrorCode();
            }
        }
    }

    static unsigned short LanguageOf(const std::string &folderName) {
        ProviderManager &registry = ProviderManager::Instance();
        const unsigned short language = registry.GetLanguageIndex(LegacyFolderLocale(folderName));
        return language == kLanguageUnknown ? kLanguageUnknown
                                            : registry.NormalizeLanguageIndex(language);
    }

    // Reads one file of the language folder into file.words, unless it was imported before.
    void ReadFile(int folder, const std::string &c, LegacyFile &file) {
        int opened = -1;
        struct stat st;
        const int error =
            platform::OpenRegularFileAt(folder, file.name, platform::FinalLink::Refuse, opened, st);
        if (error == ENOENT)
            return;
        if (error != 0) {
            // A link, a FIFO, a device or a folder in the place of a file is no file to read; a
            // clam that cannot be opened tells so.
            ++counts.refusedFiles;
            if (file.clam)
                status = kMigrationClamNotOpened;
            return;
        }
        const platform::FileDescriptor fd(opened);
        if (status == kMigrationNothingFound)
            status = kMigrationDone;
        file.version = WordListFileVersionOf(st);
        if (record.HasFileVersion(file.path, file.version)) {
            ++counts.skipped;
            return;
        }
        std::string bytes;
        if (static_cast<unsigned long long>(st.st_size) > kLegacyFileLimit ||
            platform::ReadWholeDescriptor(fd.get(), kLegacyFileLimit, bytes) != 0) {
            ++counts.refusedFiles;
            status = file.clam ? kMigrationClamNotOpened : static_cast<short>(kErrorIO);
            return;
        }
        file.digest = LegacyFileDigest(bytes);
        if (record.HasFileDigest(file.path, file.digest)) {
            // The same content as imported before (a copy, a restored file): only its new
            // version is noted.
            ++counts.skipped;
            record.NoteFile(file.path, file.version, file.digest);
            return;
        }
        if (file.clam) {
            // Without /proc the engine opens the file by the path that was just checked.
            const short read =
                ReadLegacyClamDescriptor(fd.get(), FileURL(legacyRoot, file.path).GetPath(),
                                         dataFolder, c, file.words, &counts.refused);
            if (read != kLegacyClamRead) {
                status = read;
                return;
            }
        } else {
            file.words = LegacyTextFileWords(bytes, counts.refused);
        }
        file.read = true;
    }

    void ImportLanguageFolder(int dictionaryFolder, const std::string &d, const std::string &c) {
        const unsigned short language = LanguageOf(c);
        if (language == kLanguageUnknown) {
            status = kMigrationUnknownLanguage;
            return;
        }
        const platform::FileDescriptor folder(OpenSubfolder(dictionaryFolder, c));
        if (!folder.IsOpen())
            return;
        const std::string key = d + "/" + c;

        // In the order they are read: the added words, then the exceptions and the excluded
        // words.
        LegacyFile files[] = {{kLegacyAddedText, false, LegacyList::Added},
                              {kLegacyAddedClam, true, LegacyList::Added},
                              {kLegacyExceptionsText, false, LegacyList::Exceptions},
                              {kLegacyExcludedText, false, LegacyList::Excluded}};
        bool anyRead = false;
        for (LegacyFile &file : files) {
            file.path = key + "/" + file.name;
            ReadFile(folder.get(), c, file);
            anyRead = anyRead || file.read;
        }
        // A folder imported before whose files did not change has nothing to give; its
        // dictionary is not made again, so one the user deleted stays deleted.
        if (!anyRead && record.HasFolder(key))
            return;

        const LM_UniString name(d);
        IDictionary *dictionary =
            DictionaryManager::Instance().CreateUserDictionary(name.c_str(), language);
        if (!dictionary)
            return; // its folder cannot be made: nothing is recorded, the next run tries again

        std::vector<LM_UniString> added, exceptions, excluded;
        for (LegacyFile &file : files) {
            std::vector<LM_UniString> &target = file.list == LegacyList::Exceptions ? exceptions
                                                : file.list == LegacyList::Excluded ? excluded
                                                                                    : added;
            target.insert(target.end(), file.words.begin(), file.words.end());
            std::vector<LM_UniString>().swap(file.words);
        }
        AddTo(dictionary, dictionary->GetAddedWords(), added, true);
        AddTo(dictionary, dictionary->GetExcludedWords(), excluded, false);
        AddTo(dictionary, dictionary->GetExcludedWords(), exceptions, false);

        for (const LegacyFile &file : files)
            if (file.read)
                record.NoteFile(file.path, file.version, file.digest);
        record.NoteFolder(key);
    }

    void AddTo(IDictionary *dictionary, IWordList *list, const std::vector<LM_UniString> &words,
               bool pairsAllowed) {
        if (words.empty())
            return;
        CheckedLegacyWords checked = CheckLegacyWords(words, pairsAllowed);
        counts.refused += checked.refused;
        // Without a list nothing can be added, so even the words that passed the checks count as
        // refused.
        if (!list) {
            counts.refused += unsigned(checked.words.size() + checked.pairs.size());
            return;
        }
        if (!checked.words.empty())
            list->AddWords(checked.words);
        for (const auto &pair : checked.pairs)
            UserDictionary::AddWordPair(dictionary, pair.first, pair.second);
        // Counts what was handed over, not what was new to the list: two words and one pair add 3.
        // It comes after the adding, so a call that throws leaves its words uncounted.
        counts.imported += unsigned(checked.words.size() + checked.pairs.size());
    }

    short &status;
    LegacyImportCounts &counts;
    const FileURL legacyRoot;
    const FileURL dataFolder;
    LegacyImportRecord record;
};

} // namespace

std::vector<LM_UniString> LegacyTextFileWords(const std::string &text, unsigned &refused) {
    std::vector<LM_UniString> words;
    std::set<std::string> sorted;
    for (std::string &token : SplitWordListText(text, kLegacyTokenLimit, refused))
        sorted.insert(std::move(token));
    for (const std::string &token : sorted) {
        LM_UniString word;
        if (EntryTextToWord(token, word) && MerHasOnlyEngineMarks(word))
            words.push_back(MerTranslateToWordListUnits(word));
        else
            ++refused;
    }
    return words;
}

FileURL LegacyMeridianDataFolder() {
    FileURL folder =
        GetProvidersFolder(ProviderManager::Instance().GetRootFolder(), kMeridianFolderName);
    folder.AppendPathComponent(kMeridianVersionFolderName);
    return folder;
}

// Splits at the first pair mark. For "teh", the mark and "the", length is 7 and mark is 3: the
// misspelling takes 3 units, the correction starts at unit 4 and takes 7 - 3 - 1 = 3. A second
// mark would stay in the correction, for the pair check to judge.
CheckedLegacyWords CheckLegacyWords(const std::vector<LM_UniString> &words, bool pairsAllowed) {
    CheckedLegacyWords checked;
    for (const LM_UniString &word : words) {
        const unsigned short *units = word.c_str();
        const unsigned long length = word.length();
        unsigned long mark = 0;
        while (mark < length && units[mark] != kPairMark)
            ++mark;
        try {
            if (mark == length) {
                // The check refuses by throwing, so it must come before the word is stored; the
                // catch below counts the refusal and the loop goes on with the next word.
                CheckWordToAdd(word, false);
                checked.words.push_back(word);
                checked.passed.push_back(word);
                continue;
            }
            // A pair needs both parts (a string made of no units would read on to the end).
            if (!pairsAllowed || mark == 0 || mark + 1 == length) {
                ++checked.refused;
                continue;
            }
            const LM_UniString misspelling(units, mark);
            const LM_UniString correction(units + mark + 1, length - mark - 1);
            CheckWordPairToAdd(misspelling, correction, false);
            checked.pairs.emplace_back(misspelling, correction);
            // Keeps the unsplit form, so passed holds words and pairs together in the order they
            // came in.
            checked.passed.push_back(word);
        } catch (const LM_exception &) {
            ++checked.refused;
        }
    }
    return checked;
}

bool MigrateUserDictionaries(short &status, short &result, LegacyImportCounts *counts) {
    LegacyImportCounts ignored;
    LegacyImportCounts &kept = counts ? *counts : ignored;
    kept = LegacyImportCounts();
    if (status == kMigrationNoDataFolder || !FileExists(LegacyMeridianDataFolder())) {
        result = kMigrationNoDataFolder;
        return false;
    }
    // Whatever fails inside leaves as the library's failure, running out of memory as -2.
    LetOnlyLMExceptions([&] { LegacyImport(status, kept).Run(); });
    result = status;
    return result == kMigrationDone;
}

bool MigrateCustomUserDictionary(short &status, const LM_FileSpec &clamFile,
                                 std::vector<LM_UniString> &words, const std::string &localeName,
                                 short &result) {
    const FileURL dataFolder = LegacyMeridianDataFolder();
    if (status == kMigrationNoDataFolder || !FileExists(dataFolder)) {
        result = kMigrationNoDataFolder;
        return false;
    }
    // The locale is turned back into its folder code, which names the phonetic data: "de_DE" gives
    // "grm" and so "grmphon.env".
    const short read = ReadLegacyClamWords(FileURL(clamFile.GetPath()), dataFolder,
                                           LegacyFolderCode(localeName), words);
    // A successful read leaves the status alone, so an earlier failure passed in still makes the
    // result false, although the words were appended.
    if (read != kLegacyClamRead)
        status = read;
    result = status;
    return result == kMigrationDone;
}

} // namespace quorlex
