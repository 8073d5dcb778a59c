// The framework's eleven entry points over Hunspell dictionaries (DictionaryCache) and the
// per-document ignored words (SpellDocuments). The current language is one state for the
// process, guarded by its own lock; callers that need "SetLanguage" and the call after it to
// be one step hold a lock of their own across both.

#include "Orthovane.h"
#include "DictionaryCache.h"
#include "SpellDocuments.h"

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orthovane::DictionaryCache;
using orthovane::HunspellDictionary;
using orthovane::SpellDocuments;
using orthovane::UnitRange;

std::vector<std::string> BuiltInFolders() {
    std::vector<std::string> folders;
    std::stringstream list(ORTHOVANE_DICTIONARY_FOLDERS);
    std::string folder;
    while (std::getline(list, folder, ':'))
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
    return folders;
}

struct Framework {
    DictionaryCache dictionaries{BuiltInFolders()};
    SpellDocuments documents;

    std::mutex languageLock; // guards language and dictionary
    std::u16string language;
    HunspellDictionary *dictionary = nullptr; // null: no language is set

    HunspellDictionary *Current() {
        std::lock_guard<std::mutex> languageLocker(languageLock);
        return dictionary;
    }
};

// Made on first use and kept for the life of the process: the module is never unloaded, and
// the dictionaries stay open for every later call.
Framework &State() {
    static Framework *framework = new Framework();
    return *framework;
}

std::u16string Text(OrthovaneStringRef string) {
    const OrthovaneIndex length = OrthovaneStringGetLength(string);
    if (length == 0 || !string->characters)
        return std::u16string();
    return std::u16string(reinterpret_cast<const char16_t *>(string->characters),
                          std::size_t(length));
}

OrthovaneString *MakeString(const std::u16string &text) {
    return OrthovaneStringCreateWithCharacters(reinterpret_cast<const uint16_t *>(text.data()),
                                               OrthovaneIndex(text.size()));
}

OrthovaneArray *MakeArray(const std::vector<std::u16string> &texts) {
    if (texts.empty())
        return nullptr;
    std::vector<OrthovaneString *> items;
    items.reserve(texts.size());
    for (const std::u16string &text : texts) {
        OrthovaneString *item = MakeString(text);
        if (!item) {
            for (OrthovaneString *made : items)
                OrthovaneStringRelease(made);
            return nullptr;
        }
        items.push_back(item);
    }
    return OrthovaneArrayCreate(items.data(), OrthovaneIndex(items.size()));
}

OrthovaneRange Check(HunspellDictionary *dictionary, const std::u16string &text, int32_t start,
                     const std::set<std::u16string> *ignored, int32_t *wordCount) {
    const long from = start < 0 ? 0 : long(start);
    if (!dictionary) {
        if (wordCount)
            *wordCount = 0;
        if (from >= long(text.size()))
            return OrthovaneRange{ORTHOVANE_NOT_FOUND, 0};
        return OrthovaneRange{from, long(text.size()) - from};
    }
    int words = 0;
    const UnitRange range = dictionary->FindMisspelled(text, from, ignored, &words);
    if (wordCount)
        *wordCount = words;
    return OrthovaneRange{range.location, range.length};
}

} // namespace

extern "C" {

OrthovaneBoolean Initialization(void) {
    State();
    return 1;
}

OrthovaneIndex UniqueSpellDocumentTag(void) { return State().documents.NewTag(); }

void CloseSpellDocumentWithTag(OrthovaneIndex tag) { State().documents.Close(tag); }

OrthovaneRange CheckSpellingOfString(OrthovaneStringRef text, int32_t start) {
    Framework &framework = State();
    return Check(framework.Current(), Text(text), start, nullptr, nullptr);
}

OrthovaneRange CheckSpellingOfStringWithOptions(OrthovaneStringRef text, int32_t start,
                                                OrthovaneStringRef language, OrthovaneBoolean wrap,
                                                OrthovaneIndex tag, int32_t *wordCount) {
    Framework &framework = State();
    HunspellDictionary *dictionary =
        language ? framework.dictionaries.Find(Text(language)) : framework.Current();
    const std::set<std::u16string> ignored = framework.documents.IgnoredWords(tag);
    const std::u16string checked = Text(text);
    OrthovaneRange range = Check(dictionary, checked, start, &ignored, wordCount);
    if (range.length == 0 && wrap && start > 0) {
        // From the text's start up to where the first search began.
        int32_t more = 0;
        range = Check(dictionary, checked.substr(0, std::size_t(start)), 0, &ignored, &more);
        if (wordCount)
            *wordCount += more;
    }
    return range;
}

void IgnoreWord(OrthovaneStringRef word, OrthovaneIndex tag) {
    State().documents.Ignore(tag, Text(word));
}

void SetIgnoredWords(OrthovaneArrayRef words, OrthovaneIndex tag) {
    std::set<std::u16string> replaced;
    for (OrthovaneIndex i = 0; i < OrthovaneArrayGetCount(words); ++i)
        replaced.insert(Text(OrthovaneArrayGetValueAtIndex(words, i)));
    replaced.erase(std::u16string());
    State().documents.SetIgnored(tag, std::move(replaced));
}

OrthovaneArray *CopyIgnoredWordsInSpellDocumentWithTag(OrthovaneIndex tag) {
    const std::set<std::u16string> ignored = State().documents.IgnoredWords(tag);
    return MakeArray(std::vector<std::u16string>(ignored.begin(), ignored.end()));
}

OrthovaneArray *GuessesForWord(OrthovaneStringRef word) {
    HunspellDictionary *dictionary = State().Current();
    if (!dictionary)
        return nullptr;
    return MakeArray(dictionary->Suggest(Text(word)));
}

OrthovaneBoolean SetLanguage(OrthovaneStringRef language) {
    Framework &framework = State();
    const std::u16string code = Text(language);
    {
        // The language that is current already: nothing to look up.
        std::lock_guard<std::mutex> languageLocker(framework.languageLock);
        if (framework.dictionary && framework.language == code)
            return 1;
    }
    // Opened outside the language lock: a first open takes a while.
    HunspellDictionary *dictionary = framework.dictionaries.Find(code);
    std::lock_guard<std::mutex> languageLocker(framework.languageLock);
    framework.dictionary = dictionary;
    framework.language = dictionary ? code : std::u16string();
    return dictionary ? 1 : 0;
}

OrthovaneString *GetLanguage(void) {
    Framework &framework = State();
    std::lock_guard<std::mutex> languageLocker(framework.languageLock);
    if (!framework.dictionary)
        return nullptr;
    return MakeString(framework.language);
}

} // extern "C"
