/*
 * Judges words and collects corrections by combining a plug-in's checker with the user's own
 * words. The constructor initialises the checker and starts the binding, which for foreign
 * dictionaries calls back into MakeSubordinate to fill addedWords and excludedWords; otherwise
 * both stay null. IsWord and GetSuggestions then choose their sources from IsForeign and
 * dictionaryUse. Their calls into the checker run through CallPlugIn, so that a plug-in that gives
 * no answer can be made up for by the user's words.
 */
#include "plugins/PlugInWordSpellingService.h"

#include "IServiceFactory.h"
#include "LM_DictUseType.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "core/NonWordCharacterTable.h"
#include "core/SpellCheckedWord.h"
#include "core/SpellingManager.h"
#include "plugins/PlugInEnumeration.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInText.h"

#include <algorithm>
#include <vector>

namespace quorlex {

namespace {

// Suggestions are read from the plug-in's enumerator this many at a time.
constexpr unsigned kSuggestionsPerNext = 3;

// Gives a suggestion list of a subordinate service back as its holder goes.
struct SuggestionsRelease {
    void operator()(ISpellCheckedWord *word) const { word->Release(); }
};

} // namespace

// Services made by CreateSpellingService go back through the manager's DeleteService instead of a
// plain delete; unique_ptr calls this for non-null pointers only.
void PlugInWordSpellingService::ServiceDelete::operator()(SpellingService *service) const {
    SpellingManager::DeleteService(service);
}

PlugInWordSpellingService::PlugInWordSpellingService(
    IProvider *provider_, boost::intrusive_ptr<IQVPWordBasedSpellChecker> const &checker_,
    std::string const &locale, boost::shared_ptr<DictionaryService> const &dictionaries,
    unsigned short mode)
    : SpellingService(provider_, kLanguageUnknown), PlugInUserDictionaryBinding(this, dictionaries),
      checker(checker_) {
    dictionaryUse = mode;
    // Has to come before the binding, which for own dictionaries already hands the usage and the
    // lists to the checker.
    CallPlugInChecked(kPlugInInitSpellChecker, [&] { return checker->Initialize(locale.c_str()); });
    // A failure from here on deletes the subordinate services made so far and takes the
    // service off the listeners again.
    BindUserDictionaries(mode, locale, {PlugInWordList::kAdded, PlugInWordList::kExcluded});
}

PlugInWordSpellingService::~PlugInWordSpellingService() = default;

// The member keeps ownership and the binding gets a borrowed pointer. The result is null without a
// manager, and also when the service made is of another class; in that second case the service
// still stays in its member and IsWord asks it.
PlugInUserDictionaryBinding *PlugInWordSpellingService::MakeSubordinate(IServiceFactory &factory,
                                                                        std::string const &locale,
                                                                        PlugInWordList list) {
    SpellingManager *manager = SpellingManager::GetInstance();
    if (!manager)
        return nullptr;
    OwnedService &service = list == PlugInWordList::kAdded ? addedWords : excludedWords;
    service.reset(manager->CreateSpellingService(&factory, locale, kDictUseMainAndUser));
    return dynamic_cast<PlugInWordSpellingService *>(service.get());
}

HRESULT PlugInWordSpellingService::SetPlugInUsage(::LM_DictUseType usage) {
    return checker->SetDictionaryUsage(usage);
}

bool PlugInWordSpellingService::UsesUserDictionaries() const {
    return dictionaryUse == kDictUseUserOnly || dictionaryUse == kDictUseMainAndUser;
}

void PlugInWordSpellingService::OnDictionaryChanged(DictionaryService *source,
                                                    unsigned const &event) {
    UserDictionariesChanged(source, event);
}

void PlugInWordSpellingService::SetUserDictionaries(PlugInUserDictionaryList const &added,
                                                    PlugInUserDictionaryList const &excluded) {
    HandSearchPath(*checker, added, excluded);
}

// The first source that decides ends the check. With foreign dictionaries and kDictUseMainAndUser,
// a word in both the excluded and the added list is refused before the plug-in or addedWords is
// asked. With own dictionaries both subordinate services are skipped, as the checker applies the
// lists itself.
bool PlugInWordSpellingService::IsWord(LM_UniString const &word) {
    if (IsNonWordText(word)) {
        status = kSpellingStatusCorrect;
        return true;
    }
    const bool foreign = IsForeign();
    const bool userWords = foreign && UsesUserDictionaries();
    if (userWords && excludedWords && excludedWords->IsWord(word)) {
        status = kSpellingStatusNotFound;
        return false;
    }
    bool answered = false;
    if (!(foreign && dictionaryUse == kDictUseUserOnly)) {
        // Preset so that a checker that answers S_OK without writing a result counts as refusing
        // the word.
        unsigned result = kSpellingStatusNotFound;
        // Only S_OK counts as an answer; after a failure or another success code, answered stays
        // false and the added words or the default status decide.
        if (CallPlugIn(kPlugInIsWord, [&] {
                return checker->IsWord(word.c_str(), static_cast<unsigned>(word.length()), &result);
            }) == S_OK) {
            status = result;
            if (result == kSpellingStatusCorrect)
                return true;
            answered = true;
        }
    }
    if (userWords && addedWords && addedWords->IsWord(word)) {
        status = kSpellingStatusCorrect;
        return true;
    }
    // Nobody accepted the word: the plug-in's verdict stands when it gave one.
    if (!answered)
        status = kSpellingStatusNotFound;
    return false;
}

ISpellCheckedWord *PlugInWordSpellingService::GetSuggestions(LM_UniString const &word) {
    std::unique_ptr<SpellCheckedWord> result(new SpellCheckedWord(language));
    // The word itself is in the list while proposals come in, so that none equal to it is
    // added; it goes again at the end.
    result->AddSuggestion(word);
    const bool foreign = IsForeign();
    const bool userWords = foreign && UsesUserDictionaries();
    bool pluginFailed = false;
    if (!(foreign && dictionaryUse == kDictUseUserOnly)) {
        IEnumQVPString *proposals = nullptr;
        // Unlike in IsWord, any non-negative result is a success here, and a null enumerator then
        // means no proposals.
        if (CallPlugIn(kPlugInSuggestions, [&] {
                return checker->GetSuggestionList(word.c_str(),
                                                  static_cast<unsigned>(word.length()), &proposals);
            }) < 0) {
            pluginFailed = true;
        } else if (proposals) {
            // The enumerator carries no reference: the library holds one while it reads.
            CallPlugIn(kPlugInSuggestions, [&] { return proposals->AddRef(); });
            // The false adopts the reference just added, so that one Release matches it when held
            // goes.
            const boost::intrusive_ptr<IEnumQVPString> held(proposals, false);
            ReadPlugInEnumeration<UniChar *, kSuggestionsPerNext>(
                kPlugInSuggestions,
                [&](unsigned count, UniChar **strings, unsigned *fetched) {
                    return held->Next(count, strings, fetched);
                },
                [&](UniChar **strings, unsigned fetched) {
                    for (unsigned i = 0; i < fetched; ++i) {
                        if (strings[i])
                            result->AddSuggestion(TextOfPlugInString(strings[i]));
                    }
                });
        }
    }
    // Without user words to fall back on, a failing plug-in gives no suggestion object.
    if (pluginFailed && !userWords)
        return nullptr;
    bool userCorrections = false;
    if (userWords && addedWords) {
        const std::unique_ptr<ISpellCheckedWord, SuggestionsRelease> fromUser(
            addedWords->GetSuggestions(word));
        if (fromUser) {
            const std::vector<LM_UniString> corrections(fromUser->begin(), fromUser->end());
            // Going backwards keeps the user's order: with corrections a, b and a list starting
            // with x, inserting b gives b, x and then inserting a gives a, b, x.
            for (auto it = corrections.rbegin(); it != corrections.rend(); ++it)
                result->InsertSuggestionFirst(*it);
            userCorrections = !corrections.empty();
        }
    }
    // An empty user list does not make up for a failed plug-in. A plug-in that worked but proposed
    // nothing still gives an object, just without suggestions.
    if (pluginFailed && !userCorrections)
        return nullptr;
    result->RemoveSuggestion(word);
    return result.release();
}

// Ignored: the setting reaches neither the checker nor the subordinate services.
void PlugInWordSpellingService::SetCaseSensitive(bool) {}

void PlugInWordSpellingService::SetDictionaryUsage(unsigned short usage) {
    dictionaryUse = usage;
    PassUsage(usage);
}

// Goes to the checker only; the subordinate services are not told here.
void PlugInWordSpellingService::SetContext(unsigned context) {
    CallPlugInIgnoringFailure(kPlugInSetContext, [&] { return checker->SetContext(context); });
}

} // namespace quorlex
