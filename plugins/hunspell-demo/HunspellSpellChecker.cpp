#include "HunspellSpellChecker.h"

#include "DemoProvider.h"
#include "DemoText.h"
#include "plugin-api/PlugInEnumerator.h"

#include <hunspell/hunspell.hxx>

#include <mutex>
#include <new>

namespace hunspell_demo {

namespace {

// Hunspell sets up and tears down a table of its own, shared by all its objects, without a lock:
// objects are made and destroyed one at a time.
std::mutex g_hunspellLifetimeLock;

// The proposals of one word: owned UTF-16 texts with a 0 unit, handed out by Next.
class SuggestionList : public PlugInEnumerator<IEnumQVPString, UniChar *> {
public:
    explicit SuggestionList(const std::vector<std::string> &words) {
        for (const std::string &word : words) {
            std::vector<UniChar> units;
            if (!ToUtf16(word, units))
                continue;
            units.push_back(0);
            texts.push_back(std::move(units));
        }
        for (std::vector<UniChar> &text : texts)
            items().push_back(text.data());
    }

private:
    std::vector<std::vector<UniChar>> texts;
};

// Looking at single bytes works on UTF-8 because every byte of a multi-byte character is 0x80 or
// higher and cannot pass for an ASCII digit.
bool HasDigit(const std::string &word) {
    for (char c : word) {
        if (c >= '0' && c <= '9')
            return true;
    }
    return false;
}

// Upper-case letters and no lower-case letter (ASCII letters; others do not decide).
bool IsAllUppercase(const std::string &word) {
    // At least one capital must be seen: "A1" is all upper case, "123" is not.
    bool upper = false;
    for (char c : word) {
        if (c >= 'a' && c <= 'z')
            return false;
        upper = upper || (c >= 'A' && c <= 'Z');
    }
    return upper;
}

} // namespace

// The counted pointer keeps the provider alive for as long as this checker may ask it for options.
HunspellSpellChecker::HunspellSpellChecker(DemoProvider *provider_) : provider(provider_) {}

HunspellSpellChecker::~HunspellSpellChecker() {
    // The object is destroyed here by hand because members are destroyed after this body, when the
    // lock would already be released.
    std::lock_guard<std::mutex> lifetimeLocker(g_hunspellLifetimeLock);
    hunspell.reset();
}

HRESULT HunspellSpellChecker::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IQVPWordBasedSpellChecker, out);
}

HRESULT HunspellSpellChecker::Initialize(const char *locale) {
    std::string name;
    if (!DataLocale(locale, name))
        return E_FAIL;
    const std::string affix = HunspellAffixFile(name);
    const std::string dictionary = HunspellDictionaryFile(name);
    if (!FileExists(affix) || !FileExists(dictionary))
        return E_FAIL;
    try {
        std::lock_guard<std::mutex> lifetimeLocker(g_hunspellLifetimeLock);
        // The new object is built before reset destroys a previous one, and both happen under the
        // lock. If construction throws, the previous object stays in place.
        hunspell.reset(new Hunspell(affix.c_str(), dictionary.c_str()));
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT HunspellSpellChecker::SetContext(unsigned) { return S_OK; }

bool HunspellSpellChecker::AcceptedByOption(const std::string &word, unsigned length) const {
    // The length is in UTF-16 units, so a character outside the basic plane counts 2 and is not a
    // single-character word here.
    return (provider->IsOn(kQVPCapabilityIgnoreSingleCharacterWords) && length == 1) ||
           (provider->IsOn(kQVPCapabilityIgnoreWordsAllUppercase) && IsAllUppercase(word)) ||
           (provider->IsOn(kQVPCapabilityIgnoreWordsWithNumbers) && HasDigit(word));
}

HRESULT HunspellSpellChecker::IsWord(const UniChar *word, unsigned length, unsigned *result) {
    if (!hunspell || !word || !result)
        return E_FAIL;
    std::string text;
    // A result of 1 means not accepted, 0 accepted. Text with a lone surrogate cannot be given to
    // Hunspell and is reported as misspelled, not as a failed call.
    if (!ToUtf8(word, length, text)) {
        *result = 1;
        return S_OK;
    }
    // The plug-in's only dictionaries are its main ones.
    const bool accepted =
        usage != kDictUseUserOnly && (AcceptedByOption(text, length) || hunspell->spell(text));
    *result = accepted ? 0 : 1;
    return S_OK;
}

HRESULT HunspellSpellChecker::GetSuggestionList(const UniChar *word, unsigned length,
                                                IEnumQVPString **out) {
    if (!hunspell || !word || !out)
        return E_FAIL;
    std::string text;
    std::vector<std::string> proposals;
    // With user dictionaries only, or for text that cannot be converted, the host gets an empty
    // list and S_OK.
    if (usage != kDictUseUserOnly && ToUtf8(word, length, text))
        proposals = hunspell->suggest(text);
    try {
        // Handed out without a reference: the host takes one while it reads.
        *out = new SuggestionList(proposals);
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT HunspellSpellChecker::ReInitialiseSearchPath(IQVPUserDictionary **, unsigned,
                                                     IQVPUserDictionary **, unsigned) {
    return S_OK;
}

// Applies from the next call on: with kDictUseUserOnly, IsWord accepts no word and
// GetSuggestionList proposes nothing.
HRESULT HunspellSpellChecker::SetDictionaryUsage(LM_DictUseType usage_) {
    usage = usage_;
    return S_OK;
}

} // namespace hunspell_demo
