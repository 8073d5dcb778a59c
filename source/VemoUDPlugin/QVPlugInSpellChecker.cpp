/*
 * Judges words and proposes corrections purely by asking the engines of the host's user
 * dictionaries. IsWord and Suggest both convert the word with EngineText first and consult no list
 * when the result is empty or the usage leaves user dictionaries out. IsWord looks at the excluded
 * lists and then the added ones, while Suggest reads the added ones only.
 */
#include "VemoUDPlugin/QVPlugInSpellChecker.h"

#include "TextConversion.h"
#include "VemoUDPlugin/EngineText.h"
#include "VemoUDPlugin/EnumQVPString.h"
#include "VemoUDPlugin/ResultOf.h"

#include <memory>

namespace QVUDPlugin {

namespace {

// Zero is the good answer here, so the value must not be read as a truth value.
constexpr unsigned kWordAccepted = 0;
constexpr unsigned kWordNotAccepted = 1;

bool AnyHolds(std::list<IQVPUserDictionary *> const &list, const std::string &word) {
    for (IQVPUserDictionary *dictionary : list) {
        const VemoUDEngine *engine = UserDictionaryLists::EngineOf(dictionary);
        // A dictionary without an engine counts as holding nothing.
        if (engine && engine->spellcheck(word.c_str()))
            return true;
    }
    return false;
}

} // namespace

QVPlugInSpellChecker::QVPlugInSpellChecker(QVPlugInProvider *provider_)
    : UserDictionaryClient(kDictUseUserOnly), provider(provider_) {}

HRESULT QVPlugInSpellChecker::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IQVPWordBasedSpellChecker, out);
}

HRESULT QVPlugInSpellChecker::Initialize(const char *) { return S_OK; }

HRESULT QVPlugInSpellChecker::SetContext(unsigned) { return S_OK; }

HRESULT QVPlugInSpellChecker::IsWord(const UniChar *word, unsigned, unsigned *result) {
    return ResultOf([&] {
        const std::string text = EngineText(word);
        *result = kWordNotAccepted;
        if (text.empty() || !dictionaries.UsesUserDictionaries())
            return S_OK;
        // Excluded words win over added ones.
        if (AnyHolds(dictionaries.Excluded(), text))
            return S_OK;
        // A word in both kinds of list has already returned above with 1; one that is only in an
        // added list gets 0.
        if (AnyHolds(dictionaries.Added(), text))
            *result = kWordAccepted;
        return S_OK;
    });
}

HRESULT QVPlugInSpellChecker::GetSuggestionList(const UniChar *word, unsigned length,
                                                IEnumQVPString **out) {
    return ResultOf([&] { return Suggest(word, length, out); });
}

HRESULT QVPlugInSpellChecker::Suggest(const UniChar *word, unsigned, IEnumQVPString **out) {
    // The holder frees the enumerator and the strings added so far if a later step throws.
    std::unique_ptr<EnumQVPString> suggestions(new EnumQVPString);
    const std::string text = EngineText(word);
    if (!text.empty() && dictionaries.UsesUserDictionaries()) {
        // Unlike a hyphenation search this goes through the whole list: each dictionary gives at
        // most one correction, and equal ones from two dictionaries both appear. Without any, the
        // caller gets an empty enumerator and S_OK.
        for (IQVPUserDictionary *dictionary : dictionaries.Added()) {
            const VemoUDEngine *engine = UserDictionaryLists::EngineOf(dictionary);
            const char *correction = engine ? engine->suggest(text.c_str()) : nullptr;
            // A copy made with new[], as DeleteUniChars frees it.
            if (correction)
                suggestions->Add(std::unique_ptr<UniChar[]>(
                    quorlex::CStringToUniChars(correction, quorlex::kTextEncodingUTF8)));
        }
    }
    // Handed out without a reference: the caller takes the first.
    *out = suggestions.release();
    return S_OK;
}

} // namespace QVUDPlugin
