#include "userdict/LegacyMigration.h"

#include "IDictionary.h"
#include "IWordList.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"
#include "core/FileSystem.h"
#include "core/FolderIterator.h"
#include "core/ProviderManager.h"
#include "stores/MerUnitTranslation.h"
#include "userdict/DictionaryManager.h"
#include "userdict/LegacyImportRecord.h"
#include "userdict/LegacyLanguageCodes.h"
#include "userdict/UserDictionary.h"
#include "userdict/WordChecks.h"
#include "userdict/WordListEntry.h"
#include "userdict/WordListFile.h"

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

// The tokens of a legacy text file, each once, in byte order, as word-list words. Tokens that
// are no UTF-8 are counted as refused. A file that cannot be read gives nothing.
std::vector<LM_UniString> ReadLegacyTextWords(const FileURL &file, unsigned &refused) {
    std::vector<LM_UniString> words;
    std::string text;
    if (!ReadWordListFile(file, text))
        return words;
    const std::vector<std::string> tokens = SplitWordListText(text);
    const std::set<std::string> sorted(tokens.begin(), tokens.end());
    for (const std::string &token : sorted) {
        LM_UniString word;
        if (EntryTextToWord(token, word))
            words.push_back(MerTranslateToWordListUnits(word));
        else
            ++refused;
    }
    return words;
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
    bool read = false;
    std::vector<LM_UniString> words; // those no earlier import took
    std::vector<LM_UniString> all;   // every word the file holds now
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
        if (!FileExists(legacyRoot))
            return;
        record.Load();
        try {
            FolderIterator dictionaries(legacyRoot);
            for (std::string d = dictionaries.First(true); !dictionaries.AtEnd();
                 d = dictionaries.Next())
                ImportDictionaryFolder(d);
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
            // Not recorded: the next run imports the same words again, which the word lists
            // already hold, unless the user removed them meanwhile.
            status = e.ErrorCode();
        }
    }

    void ImportDictionaryFolder(const std::string &d) {
        FolderIterator languages(FileURL(legacyRoot, d));
        for (std::string c = languages.First(true); !languages.AtEnd(); c = languages.Next()) {
            // A failure in one language folder leaves the others to be imported.
            try {
                ImportLanguageFolder(d, c);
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

    void ImportLanguageFolder(const std::string &d, const std::string &c) {
        const unsigned short language = LanguageOf(c);
        if (language == kLanguageUnknown) {
            status = kMigrationUnknownLanguage;
            return;
        }
        const std::string key = d + "/" + c;
        FileURL folder(legacyRoot, d);
        folder.AppendPathComponent(c);

        // In the order they are read: the added words, then the exceptions and the excluded
        // words.
        LegacyFile files[] = {{kLegacyAddedText, false, LegacyList::Added},
                              {kLegacyAddedClam, true, LegacyList::Added},
                              {kLegacyExceptionsText, false, LegacyList::Exceptions},
                              {kLegacyExcludedText, false, LegacyList::Excluded}};
        bool anyRead = false;
        for (LegacyFile &file : files) {
            const FileURL url(folder, file.name);
            if (!FileExists(url))
                continue;
            if (status == kMigrationNothingFound)
                status = kMigrationDone;
            file.path = key + "/" + file.name;
            file.version = GetWordListFileVersion(url);
            if (record.HasFileVersion(file.path, file.version)) {
                ++counts.skipped;
                continue;
            }
            if (file.clam) {
                const short read = ReadLegacyClamWords(url, dataFolder, c, file.all);
                if (read != kLegacyClamRead) {
                    status = read;
                    continue;
                }
            } else {
                file.all = ReadLegacyTextWords(url, counts.refused);
            }
            for (const LM_UniString &word : file.all)
                if (!record.HasWord(file.path, word))
                    file.words.push_back(word);
            file.read = anyRead = true;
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
        }
        AddTo(dictionary, dictionary->GetAddedWords(), added, true);
        AddTo(dictionary, dictionary->GetExcludedWords(), excluded, false);
        AddTo(dictionary, dictionary->GetExcludedWords(), exceptions, false);

        for (const LegacyFile &file : files)
            if (file.read)
                record.NoteFile(file.path, file.version, file.all);
        record.NoteFolder(key);
    }

    void AddTo(IDictionary *dictionary, IWordList *list, const std::vector<LM_UniString> &words,
               bool pairsAllowed) {
        if (words.empty())
            return;
        CheckedLegacyWords checked = CheckLegacyWords(words, pairsAllowed);
        counts.refused += checked.refused;
        if (!list) {
            counts.refused += unsigned(checked.words.size() + checked.pairs.size());
            return;
        }
        if (!checked.words.empty())
            list->AddWords(checked.words);
        for (const auto &pair : checked.pairs)
            UserDictionary::AddWordPair(dictionary, pair.first, pair.second);
        counts.imported += unsigned(checked.words.size() + checked.pairs.size());
    }

    short &status;
    LegacyImportCounts &counts;
    const FileURL legacyRoot;
    const FileURL dataFolder;
    LegacyImportRecord record;
};

} // namespace

FileURL LegacyMeridianDataFolder() {
    FileURL folder =
        GetProvidersFolder(ProviderManager::Instance().GetRootFolder(), kMeridianFolderName);
    folder.AppendPathComponent(kMeridianVersionFolderName);
    return folder;
}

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
    LegacyImport(status, kept).Run();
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
    const short read = ReadLegacyClamWords(FileURL(clamFile.GetPath()), dataFolder,
                                           LegacyFolderCode(localeName), words);
    if (read != kLegacyClamRead)
        status = read;
    result = status;
    return result == kMigrationDone;
}

} // namespace quorlex
