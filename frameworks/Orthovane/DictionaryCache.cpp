#include "DictionaryCache.h"

namespace orthovane {

namespace {

struct CodeName {
    const char16_t *code;
    const char *dictionary;
};

// The codes of the library's ten languages.
const CodeName kCodeNames[] = {
    {u"en", "en_US"}, {u"en_GB", "en_GB"}, {u"de", "de_DE"}, {u"fr", "fr_FR"}, {u"es", "es_ES"},
    {u"it", "it_IT"}, {u"sv", "sv_SE"},    {u"nl", "nl_NL"}, {u"pt", "pt_PT"}, {u"pt_BR", "pt_BR"},
};

bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// ll, lll, ll_CC or lll_CC: nothing that could leave a folder or name a file of another kind.
bool IsLocaleShaped(const std::u16string &code) {
    const std::size_t underscore = code.find(u'_');
    const std::size_t language = underscore == std::u16string::npos ? code.size() : underscore;
    if (language < 2 || language > 3)
        return false;
    for (std::size_t i = 0; i < language; ++i)
        if (!IsLower(code[i]))
            return false;
    if (underscore == std::u16string::npos)
        return true;
    // For pt_BR the underscore is at 2 and the size is 5, that is 2 + 3; a longer tail such as
    // pt_BRA fails here.
    return code.size() == underscore + 3 && IsUpper(code[underscore + 1]) &&
           IsUpper(code[underscore + 2]);
}

} // namespace

DictionaryCache::DictionaryCache(std::vector<std::string> folders_)
    : folders(std::move(folders_)) {}

std::string DictionaryCache::DictionaryName(const std::u16string &code) {
    for (const CodeName &entry : kCodeNames)
        if (code == entry.code)
            return entry.dictionary;
    if (!IsLocaleShaped(code))
        return std::string();
    return std::string(code.begin(), code.end()); // ASCII only, checked above
}

HunspellDictionary *DictionaryCache::Find(const std::u16string &code) {
    const std::string name = DictionaryName(code);
    if (name.empty())
        return nullptr;
    {
        std::lock_guard<std::mutex> cacheLocker(cacheLock);
        const auto found = dictionaries.find(name);
        if (found != dictionaries.end())
            return found->second.get();
    }
    // Opened with no lock of the cache held: a first open reads a whole dictionary, and the
    // other languages stay reachable meanwhile.
    std::unique_ptr<HunspellDictionary> opened;
    for (const std::string &folder : folders) {
        opened = HunspellDictionary::Open(folder, name);
        if (opened)
            break;
    }
    // Published under the lock. When another thread opened the same dictionary at the same
    // time and was first, its dictionary stays and this one is closed again (here, outside the
    // lock).
    std::lock_guard<std::mutex> cacheLocker(cacheLock);
    return dictionaries.try_emplace(name, std::move(opened)).first->second.get();
}

} // namespace orthovane
