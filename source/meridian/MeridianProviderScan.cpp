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
#include "meridian/MerFileKindTable.h"
#include "meridian/MerLocaleParts.h"
#include "meridian/MeridianLanguageFiles.h"
#include "meridian/MeridianLanguageTables.h"

#include <functional>
#include <sys/stat.h>
#include <vector>

namespace quorlex {

namespace {

// The file-name grammars, by the subfolder that holds their files; files right in the
// dictionary folder follow the first.
enum NamePatternId : unsigned short {
    kPatternCode = 0,        // a language code
    kPatternOrthography = 1, // the code and an orthography
    kPatternRelease = 2,     // the code, an orthography and a release date
    kPatternCount = 3,
    kNoPattern = 0xFFFF,
};

// The name fields by pattern: the shortest stem, and where the fields stand in it.
struct NamePattern {
    std::size_t shortestStem;
    std::size_t orthographyLength; // characters 4 to 7
    std::size_t releaseLength;     // characters 8 to 15
};
const NamePattern kPatterns[kPatternCount] = {{3, 0, 0}, {7, 4, 0}, {15, 4, 8}};
constexpr std::size_t kCodeLength = 3;

// German files of the reformed spelling of 1901 from the release of 1 April 2005 are "de".
const char kOrthography1901[] = "1901";
const char kRelease20050401[] = "20050401";

unsigned short PatternOfFolder(const std::string &name) {
    for (unsigned short p = kPatternCode; p < kPatternCount; ++p) {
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

// One walk of a dictionary folder into tables of its own: it touches nothing shared, so it
// needs no lock.
class FolderScan {
public:
    FolderScan(MeridianFolderContents &contents, std::vector<MeridianAliasEntry> &aliases)
        : contents(contents), aliases(aliases) {}

    void ScanDictionaryFolder(const FileURL &dictionaryFolder);

private:
    void ScanSubfolder(unsigned short pattern, const FileURL &subfolder);
    void ParseDictionaryFileName(unsigned short pattern, const FileURL &fileFolder,
                                 const FolderEntry &entry);
    void RegisterDictionaryFile(unsigned kind);

    MeridianFolderContents &contents;
    std::vector<MeridianAliasEntry> &aliases;
    const MerFileKindTable kinds;
    // The engine language of each three-letter code met.
    std::map<std::string, int> engineLanguages;
    // The previous accepted file's language, so that consecutive files of one language reuse
    // its record.
    MeridianLanguageFiles *files = nullptr;
    unsigned short language = kLanguageUnknown;
    unsigned short baseLanguage = kLanguageUnknown;
    std::string base;
    std::string variant;
};

void FolderScan::ScanDictionaryFolder(const FileURL &dictionaryFolder) {
    ForEachEntry(dictionaryFolder, [&](const FolderEntry &entry, const FileURL &path) {
        if (!entry.isDirectory) {
            ParseDictionaryFileName(kPatternCode, dictionaryFolder, entry);
            return;
        }
        // Only the pattern folders are read; other folders have no grammar.
        const unsigned short pattern = PatternOfFolder(entry.name);
        if (pattern != kNoPattern && !IsLink(path))
            ScanSubfolder(pattern, path);
    });
    // The lists never change after the scan: they are made once here.
    for (unsigned short type = 0; type < kServiceTypeCount; ++type) {
        const unsigned short asked =
            type == kServiceTypeUserDictionary ? kServiceTypeSpelling : type;
        const auto offered = contents.serviceLanguages.find(asked);
        if (offered != contents.serviceLanguages.end())
            contents.languageLists[type].assign(offered->second.begin(), offered->second.end());
    }
}

void FolderScan::ScanSubfolder(unsigned short pattern, const FileURL &subfolder) {
    ForEachEntry(subfolder, [&](const FolderEntry &entry, const FileURL &path) {
        if (!entry.isDirectory)
            ParseDictionaryFileName(pattern, subfolder, entry);
        else if (!IsLink(path))
            ScanSubfolder(pattern, path);
    });
}

void FolderScan::ParseDictionaryFileName(unsigned short pattern, const FileURL &fileFolder,
                                         const FolderEntry &entry) {
    if (pattern >= kPatternCount)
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

    const int engine = MeridianProvider::EngineLanguageFromCode(engineLanguages, code);
    if (engine == MER_LANG_NONE)
        return;
    unsigned short found = EngineLanguageToId(engine);
    if (found == kLanguageUnknown)
        return;
    if (!orthography.empty()) {
        if (engine == static_cast<int>(MER_GERMAN) && orthography == kOrthography1901 &&
            release == kRelease20050401) {
            found = kMerLanguageGermanReform1901;
        } else {
            std::string foundBase, foundVariant, joined;
            SplitLocale(LanguageIdToLocale(found), foundBase, foundVariant);
            JoinLocale(joined, foundBase, orthography);
            found = LocaleToLanguageId(joined.c_str());
            if (found == kLanguageUnknown)
                return;
        }
    }
    const unsigned kind = kinds.Lookup(extension);
    if (kind == kMerFileNone)
        return;
    if (found != language) {
        std::unique_ptr<MeridianLanguageFiles> &record = contents.languageFiles[found];
        if (!record)
            record = std::make_unique<MeridianLanguageFiles>(fileFolder);
        files = record.get();
        SplitLocale(LanguageIdToLocale(found), base, variant);
        baseLanguage = variant.empty() ? kLanguageUnknown : LocaleToLanguageId(base.c_str());
        language = found;
    }
    files->AddFile(entry, fileFolder, kind, language);
    RegisterDictionaryFile(kind);
}

void FolderScan::RegisterDictionaryFile(unsigned kind) {
    const unsigned short service = MerFileKindService(kind);
    if (service == kMerNoService)
        return;
    std::set<unsigned short> &offered = contents.serviceLanguages[service];
    if (offered.insert(language).second && baseLanguage != kLanguageUnknown)
        offered.insert(baseLanguage);
    // Consecutive files of one language say the same on the aliases: once is enough.
    MeridianAliasEntry entry{base, variant, language};
    if (aliases.empty() || !(aliases.back() == entry))
        aliases.push_back(std::move(entry));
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
    {
        std::unique_lock<std::mutex> guard(scanLock);
        scanDone.wait(guard, [this] { return scanState != ScanState::kScanning; });
        if (scanState == ScanState::kScanned)
            return;
        scanState = ScanState::kScanning;
    }
    // This thread scans, holding no lock; the others wait for it. A scan that fails leaves
    // nothing behind and hands the scan to the next caller.
    struct Claim {
        MeridianProvider &provider;
        bool published;
        ~Claim() {
            {
                std::lock_guard<std::mutex> guard(provider.scanLock);
                if (!published)
                    provider.scanState = ScanState::kUnscanned;
            }
            provider.scanDone.notify_all();
        }
    } claim{*this, false};
    MeridianFolderContents found;
    std::vector<MeridianAliasEntry> aliases;
    FolderScan(found, aliases).ScanDictionaryFolder(folder);
    // The aliases go first, so that a caller that finds the provider scanned finds them too.
    MeridianLanguageTables::Get().AddAliases(aliases);
    std::lock_guard<std::mutex> guard(scanLock);
    contents = std::move(found);
    scanState = ScanState::kScanned;
    scanned.store(true, std::memory_order_release);
    claim.published = true;
}

} // namespace quorlex
