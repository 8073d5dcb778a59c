// The one scan of the dictionary folder: the file-name grammar, the file kinds, the languages
// each service offers and the installed orthography variants.
#include "meridian/MeridianProvider.h"

#include "FolderContainer2.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "core/ErrorCodes.h"
#include "core/ServiceTypes.h"
#include "engine/base/languages.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerLocaleParts.h"
#include "meridian/MeridianLanguageFiles.h"

#include <functional>
#include <sys/stat.h>
#include <vector>

namespace quorlex {

namespace {

// The name fields by pattern: the shortest stem, and where the fields stand in it.
struct NamePattern {
    std::size_t shortestStem;
    std::size_t orthographyLength; // characters 4 to 7
    std::size_t releaseLength;     // characters 8 to 15
};
const NamePattern kPatterns[] = {{3, 0, 0}, {7, 4, 0}, {15, 4, 8}};
constexpr std::size_t kCodeLength = 3;
constexpr unsigned short kNoPattern = 0xFFFF;

// German files of the reformed spelling of 1901 from the release of 1 April 2005 are "de".
const char kOrthography1901[] = "1901";
const char kRelease20050401[] = "20050401";
// Brazilian files of this orthography make no alias for "pt_BR".
const char kOrthographyWithoutAlias[] = "ORTH";

unsigned short PatternOfFolder(const std::string &name) {
    for (unsigned short p = 0; p < 3; ++p) {
        if (name == MeridianProvider::kPatternFolders[p])
            return p;
    }
    return kNoPattern;
}

// A link is never followed into a folder: a link loop would make the walk endless.
bool IsLink(const FileURL &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The entries of a folder in the listing's order. A folder that cannot be listed offers what
// was listed before the failure (nothing, as the listing is read at once): the scan never
// fails for a folder, only when memory runs out.
std::vector<FolderEntry> ListFolder(const FileURL &folder) {
    std::vector<FolderEntry> entries;
    try {
        FolderContainer2 container(folder);
        unsigned short index = 0;
        for (FolderEntry entry = container.begin(index, false); !container.end(index);
             entry = container.next(index))
            entries.push_back(entry);
    } catch (const LM_exception &e) {
        if (e.ErrorCode() == kErrorOutOfMemory)
            throw;
    }
    return entries;
}

// Hands each entry of a folder, in the listing's order, with its path to visit.
void ForEachEntry(const FileURL &folder,
                  const std::function<void(const FolderEntry &, const FileURL &)> &visit) {
    for (const FolderEntry &entry : ListFolder(folder))
        visit(entry, FileURL(folder, entry.name));
}

} // namespace

int MeridianProvider::EngineLanguageFromCode(std::map<std::string, int> &cache,
                                             const std::string &code) {
    const auto found = cache.find(code);
    if (found != cache.end())
        return found->second;
    const int number = static_cast<int>(mer_lang_id(code.c_str()));
    if (number > 0)
        cache[code] = number;
    return number;
}

void MeridianProvider::EnsureScanned() {
    if (scanned.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> guard(scanLock);
    if (scanned.load(std::memory_order_relaxed))
        return;
    const MerFileKindTable kinds;
    ScanDictionaryFolder(folder, engineLanguageCodes, kinds);
    // The lists never change after the scan: they are made once here.
    for (unsigned short type = 0; type < kServiceTypeCount; ++type) {
        const unsigned short asked =
            type == kServiceTypeUserDictionary ? kServiceTypeSpelling : type;
        const auto offered = serviceLanguages.find(asked);
        if (offered != serviceLanguages.end())
            languageLists[type].assign(offered->second.begin(), offered->second.end());
    }
    scanned.store(true, std::memory_order_release);
}

void MeridianProvider::ScanDictionaryFolder(const FileURL &dictionaryFolder,
                                            std::map<std::string, int> &cache,
                                            const MerFileKindTable &kinds) {
    MeridianScanState state;
    ForEachEntry(dictionaryFolder, [&](const FolderEntry &entry, const FileURL &path) {
        if (!entry.isDirectory) {
            ParseDictionaryFileName(0, dictionaryFolder, entry, cache, kinds, state);
            return;
        }
        // Only the three pattern folders are read; other folders have no grammar.
        const unsigned short pattern = PatternOfFolder(entry.name);
        if (pattern != kNoPattern && !IsLink(path))
            ScanSubfolder(pattern, path, cache, kinds, state);
    });
}

void MeridianProvider::ScanSubfolder(unsigned short pattern, const FileURL &subfolder,
                                     std::map<std::string, int> &cache,
                                     const MerFileKindTable &kinds, MeridianScanState &state) {
    ForEachEntry(subfolder, [&](const FolderEntry &entry, const FileURL &path) {
        if (!entry.isDirectory)
            ParseDictionaryFileName(pattern, subfolder, entry, cache, kinds, state);
        else if (!IsLink(path))
            ScanSubfolder(pattern, path, cache, kinds, state);
    });
}

void MeridianProvider::ParseDictionaryFileName(unsigned short pattern, const FileURL &fileFolder,
                                               const FolderEntry &entry,
                                               std::map<std::string, int> &cache,
                                               const MerFileKindTable &kinds,
                                               MeridianScanState &state) {
    if (pattern > 2)
        return;
    const std::string &name = entry.name;
    const std::string::size_type dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    const NamePattern &fields = kPatterns[pattern];
    if (stem.size() < fields.shortestStem)
        return;
    const std::string code = stem.substr(0, kCodeLength);
    const std::string orthography = stem.substr(kCodeLength, fields.orthographyLength);
    const std::string release =
        stem.substr(kCodeLength + fields.orthographyLength, fields.releaseLength);

    const int engine = EngineLanguageFromCode(cache, code);
    if (engine == 0)
        return;
    unsigned short language = EngineLanguageToId(engine);
    if (language == 0)
        return;
    if (!orthography.empty()) {
        if (engine == static_cast<int>(MER_GERMAN) && orthography == kOrthography1901 &&
            release == kRelease20050401) {
            language = kMerLanguageGermanReform1901;
        } else {
            std::string base, variant, joined;
            SplitLocale(LanguageIdToLocale(language), base, variant);
            JoinLocale(joined, base, orthography);
            language = LocaleToLanguageId(joined.c_str());
            if (language == 0)
                return;
        }
    }
    const unsigned kind = kinds.Lookup(extension);
    if (kind == kMerFileNone)
        return;
    if (language != state.language) {
        std::unique_ptr<MeridianLanguageFiles> &files = languageFiles[language];
        if (!files)
            files.reset(new MeridianLanguageFiles(fileFolder));
        state.files = files.get();
        SplitLocale(LanguageIdToLocale(language), state.base, state.variant);
        state.baseLanguage = state.variant.empty() ? 0 : LocaleToLanguageId(state.base.c_str());
        state.language = language;
    }
    state.files->AddFile(entry, fileFolder, kind, language);
    RegisterDictionaryFile(kind, language, state.baseLanguage, state.base, state.variant);
}

void MeridianProvider::RegisterDictionaryFile(unsigned kind, unsigned short language,
                                              unsigned short baseLanguage, const std::string &base,
                                              const std::string &variant) {
    const unsigned short service = MerFileKindService(kind);
    if (service == kMerNoService)
        return;
    std::set<unsigned short> &offered = serviceLanguages[service];
    if (offered.insert(language).second && baseLanguage != 0)
        offered.insert(baseLanguage);

    // Providers made by hand (tests) may scan at once; the table is the process's.
    static std::mutex aliasLock;
    std::lock_guard<std::mutex> guard(aliasLock);
    LanguageAliasTable &aliases = AliasTable();
    const auto found = aliases.find(base);
    if (found == aliases.end()) {
        if (!variant.empty() && variant != kOrthographyWithoutAlias)
            aliases[base] = LanguageAlias{variant, language};
    } else if (!found->second.variant.empty() &&
               (variant.empty() || variant > found->second.variant)) {
        found->second = LanguageAlias{variant, language};
    }
}

} // namespace quorlex
