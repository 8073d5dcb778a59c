/*
 * Checks words and finds suggestions for one language over a search path that Initialise builds
 * from user stores, main lexicons or both. CheckWord encodes a word for the engine, lets the
 * parser classify it and verifies the parser's token; a word that cannot be encoded is verified as
 * Unicode without being classified. The verify and correct contexts refer to the search path, so a
 * new path needs both set up again, and without a path no lookup is made. Dictionary events and a
 * new usage lead back to Initialise, whereas capabilities alter the parser options, the ignore
 * mask or the verify flags.
 */
#include "meridian/MeridianSpellingService.h"

#include "DictionaryEvent.h"
#include "IDictionary.h"
#include "IDictionarySet.h"
#include "IServiceFactory.h"
#include "LM_DictUseType.h"
#include "core/NonWordCharacterTable.h"
#include "core/ServiceTypes.h"
#include "core/SpellCheckedWord.h"
#include "engine/rules/elision.h"
#include "meridian/MerBackstore.h"
#include "meridian/MerCapabilities.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerFileKindTable.h"
#include "meridian/MerNativeWord.h"
#include "meridian/MerSearchList.h"
#include "meridian/MerWord.h"
#include "meridian/MeridianDictionary.h"
#include "meridian/MeridianDictionaryService.h"
#include "meridian/MeridianProvider.h"
#include "userdict/DictionaryManager.h"

#include <cstring>
#include <memory>
#include <string>

namespace quorlex {

namespace {

// Words of this many UTF-16 units or more are never correct and get no suggestions.
constexpr unsigned long kLongWordUnits = 64;

// The classes of ClassifyWord.
constexpr int kClassIgnored = 1;
// Also given to a word whose flags match no special case and no enabled ignore option.
constexpr int kClassOrdinary = 2;
// Reported as an error only if the word itself verifies; an unknown word stays "not found".
constexpr int kClassRepeated = 3;
// CheckWord treats this like an ordinary word.
constexpr int kClassSentenceStart = 4;
constexpr int kClassUncapitalizedStart = 5;

// Verification flags: the variant retries, both analyses and numbers always; compounds unless
// the language has them switched off; any stored form and no case unless case-sensitive.
constexpr std::uint32_t kVerifyAlways =
    MER_VERIFY_VARIANTS | MER_VERIFY_ANALYSIS1 | MER_VERIFY_ANALYSIS2 | MER_VERIFY_NUMBERS;
constexpr std::uint32_t kVerifyIgnoringCase = MER_VERIFY_ANY_FORM | MER_VERIFY_NOCASE;

// The parser checks an option switches (0: the option only is recorded).
std::uint64_t OptionBits(unsigned short id) {
    switch (id) {
    case kCapabilityIgnoreSingleCharacterWords:
        return MER_CHECK_SINGLE;
    case kCapabilityIgnoreWordsAllUppercase:
        return MER_CHECK_ALLCAPS;
    case kCapabilityIgnoreWordsWithNumbers:
        return MER_CHECK_WITH_DIGITS;
    case kCapabilityIgnoreRomanNumerals:
        return MER_CHECK_ROMAN;
    case kCapabilityIgnoreNumbers:
        return MER_CHECK_NUMBER;
    case kCapabilityFindRepeatedWords:
        return MER_CHECK_REPEATED;
    case kCapabilityFindUncapitalizedStartOfSentence:
        // Two bits, since an uncapitalised start can only be told once sentence starts are
        // tracked.
        return MER_CHECK_SENTENCE_START | MER_CHECK_UNCAPITALISED;
    case kCapabilityIgnoreNumberSuffixes:
        return MER_CHECK_NUMBER_SUFFIX;
    default:
        return 0;
    }
}

// A lone "$", "^" or "~" is a word of its own.
bool IsLoneSymbol(const char *text) {
    // The test of text[0] is needed: strchr also finds the terminating zero, so an empty text
    // would otherwise count as a symbol.
    return text[0] && !text[1] && std::strchr("$^~", text[0]) != nullptr;
}

bool IsLoneSymbol(const LM_UniString &word) {
    return word.length() == 1 && (word[0] == '$' || word[0] == '^' || word[0] == '~');
}

// A factory of another type is replaced by the provider's own instance, which may be null;
// VerifyFlags tests for that.
MeridianProvider *AsMeridian(IServiceFactory *factory) {
    if (MeridianProvider *meridian = dynamic_cast<MeridianProvider *>(factory))
        return meridian;
    return MeridianProvider::GetInstance();
}

} // namespace

MeridianSpellingService::MeridianSpellingService(
    IServiceFactory *provider, const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
    unsigned short usage)
    : SpellingService(provider, dictionaries->GetLanguage()), factory(provider),
      parser(MerEngineLanguage(dictionaries->GetLanguage())), ignoreMask(0), caseSensitive(false),
      ignoreSingleLetters(false), dictionaries(dictionaries),
      engineLanguage(MerEngineLanguage(dictionaries->GetLanguage())), usage(usage), verifyFlags(0) {
    // Cleared before Initialise, because a failed build there already calls mer_correct_free on
    // the correction context.
    std::memset(&verifyContext, 0, sizeof verifyContext);
    std::memset(&correctContext, 0, sizeof correctContext);
    correctContext.live = 0;
    Initialise();
    // Registered after Initialise: if that throws, the destructor does not run, and a listener
    // entry made earlier would point to a dead object.
    dictionaries->AddListener(this);
}

MeridianSpellingService::~MeridianSpellingService() {
    dictionaries->RemoveListener(this);
    // Taken out of the "lang_neutral" service's listeners too; none is built for it now.
    if (DictionaryManager *manager = DictionaryManager::GetInstance()) {
        // An exception that left the destructor would end the process, so a failed lookup is
        // swallowed.
        try {
            if (boost::shared_ptr<DictionaryService> neutral =
                    manager->FindCachedDictionaryService(factory, kLanguageNeutral))
                neutral->RemoveListener(this);
        } catch (...) {
        }
    }
    // The correction context's tables go first; the path goes with the members.
    mer_correct_free(&correctContext);
}

void MeridianSpellingService::SearchPathFree::operator()(mer_searchpath *path) const {
    mer_searchpath_free(path);
}

// The setting comes as an argument because SetCaseSensitive needs the flags before it stores the
// new value. With case sensitivity off and compounds allowed, the result is kVerifyAlways,
// MER_VERIFY_COMPOUNDS and kVerifyIgnoringCase together.
std::uint32_t MeridianSpellingService::VerifyFlags(bool caseSensitiveOn) const {
    std::uint32_t flags = kVerifyAlways;
    MeridianProvider *meridian = AsMeridian(factory);
    if (!meridian || !meridian->IsCompoundWordsDisabled(engineLanguage))
        flags |= MER_VERIFY_COMPOUNDS;
    if (!caseSensitiveOn)
        flags |= kVerifyIgnoringCase;
    return flags;
}

// The correction context is freed while the path it was set up on still exists. The verify context
// can stay as it is, since CheckWord tests for a null path before using it.
void MeridianSpellingService::DropSearchPath() {
    mer_correct_free(&correctContext);
    searchPath.reset();
}

void MeridianSpellingService::Initialise() {
    // Until the new path is in place, a failure leaves the service without one: the old path
    // may hold stores that are about to go, so the service refuses every word until the next
    // rebuild.
    struct DropUnlessBuilt {
        MeridianSpellingService &service;
        bool built;
        ~DropUnlessBuilt() {
            if (!built)
                service.DropSearchPath();
        }
    } drop{*this, false};
    MerSearchList list;
    // Both this test and the next hold for kDictUseMainAndUser, so the user stores stand ahead of
    // the lexicons in the list. The order counts: excluded words are recognised by a match in a
    // front item.
    if (usage == kDictUseUserOnly || usage == kDictUseMainAndUser)
        list = dictionaries->GetSearchList();
    if (usage == kDictUseMainOnly || usage == kDictUseMainAndUser) {
        if (IDictionarySet *set = factory->GetDictionarySet(kServiceTypeSpelling, language)) {
            for (auto it = set->Begin(); it != set->End(); ++it) {
                // Entries of another type and inactive dictionaries add nothing to the path.
                MeridianDictionary *dictionary = dynamic_cast<MeridianDictionary *>(*it);
                if (dictionary && dictionary->IsActive())
                    list.PushBack(dictionary->GetLexicon());
            }
        }
    }
    // Built aside: the contexts move to the new path only once it is complete.
    SearchPath path(BuildSearchPath(list));
    // Worked out while the guard is still armed, so that an exception here drops the old path as
    // well.
    const std::uint32_t flags = VerifyFlags(caseSensitive);
    drop.built = true;
    verifyFlags = flags;
    mer_verify_init(path.get(), verifyFlags, engineLanguage, &verifyContext);
    mer_correct_init(path.get(), MER_CORRECT_ALL, engineLanguage, &correctContext);
    // Moved in last: the old path is released only when both contexts have been set up on the new
    // one.
    searchPath = std::move(path);
}

void MeridianSpellingService::OnDictionaryChanged(DictionaryService *source,
                                                  unsigned const &event) {
    if (event != kUserDictionariesChanged)
        return;
    // The service's own dictionary service has reloaded before it notifies. An event from another
    // source, such as the neutral service, says nothing about that, so the reload is done here
    // before the list is read.
    if (source != dictionaries.get())
        dictionaries->Reload();
    Initialise();
}

// The reset flag is thrown away, but status is set and the parser moves on just as in CheckWord.
bool MeridianSpellingService::IsWord(LM_UniString const &word) {
    bool scratch = false;
    return CheckWord(word, &scratch);
}

// Parsing changes the parser's state and its current token, which callers read afterwards with
// GetTokenText. The flags are compared in a fixed order, and the first match decides.
int MeridianSpellingService::ClassifyWord(const char *word8) {
    parser.Parse(word8);
    const std::uint64_t f = parser.GetCheckFlags();
    const std::uint64_t start = MER_CHECK_SENTENCE_START;
    const std::uint64_t uncapitalised = MER_CHECK_UNCAPITALISED;
    if (f == 0)
        return kClassOrdinary;
    // Holds for the uncapitalised flag alone or with the sentence start; a sentence start alone is
    // left for the test below.
    if ((f & ~(start | uncapitalised)) == 0 && f != start)
        return kClassUncapitalizedStart;
    // Only the repeated flag by itself counts. Repeated together with all capitals goes on to the
    // mask, and is ignored if all-capital words are.
    if (f == MER_CHECK_REPEATED)
        return kClassRepeated;
    if (f == start)
        return kClassSentenceStart;
    // One enabled bit is enough, whatever other flags the word has.
    if (f & ignoreMask)
        return kClassIgnored;
    return kClassOrdinary;
}

bool MeridianSpellingService::AcceptLoneSymbol(bool &contextReset) {
    contextReset = false;
    status = kSpellingCorrect;
    return true;
}

// Tries the text as given, then a lone symbol, then the core of the word. It leaves status to
// CheckWord except for a lone symbol.
bool MeridianSpellingService::VerifyNative(const char *text, bool &contextReset) {
    std::uint32_t detail = 0;
    bool ok = mer_verify(text, &verifyContext, &detail) != 0;
    if (!ok && IsLoneSymbol(text))
        return AcceptLoneSymbol(contextReset);
    if (!ok) {
        std::uint32_t start = 0, end = 0;
        // The core runs from start up to but not including end: 1 and 5 in a text of six
        // characters give characters 1 to 4. An empty core is not looked up.
        if (mer_word_core(text, engineLanguage, &start, &end) && end > start) {
            const std::string core(text + start, text + end);
            ok = mer_verify(core.c_str(), &verifyContext, &detail) != 0;
        }
    }
    // Taken from the last lookup made, as the second one overwrites detail.
    contextReset = detail != 0;
    // A match in a front item of the path is a word the user excluded.
    if (verifyContext.excluded)
        return false;
    return ok;
}

// Sets status itself, because CheckWord sets it only on the branch for encoded words.
bool MeridianSpellingService::VerifyUnicode(const LM_UniString &word, bool &contextReset) {
    std::uint32_t detail = 0;
    const bool ok = mer_u_verify(word.c_str(), &verifyContext, &detail) != 0;
    if (!ok && IsLoneSymbol(word))
        return AcceptLoneSymbol(contextReset);
    contextReset = detail != 0;
    if (ok)
        status = kSpellingCorrect;
    return ok;
}

// The return value and status belong together: false comes with the reason in status. The early
// tests run from cheap to costly, and non-word text is accepted even when there is no search path.
bool MeridianSpellingService::CheckWord(LM_UniString const &word, bool *contextReset) {
    status = kSpellingNotFound;
    bool reset = false;
    // Cleared first, so that the early returns below leave a defined value.
    if (contextReset)
        *contextReset = false;
    // A word of 63 units is still checked, one of 64 is not.
    if (word.length() >= kLongWordUnits)
        return false;
    if (IsNonWordText(word)) {
        status = kSpellingCorrect;
        return true;
    }
    if (!searchPath)
        return false;
    bool result = false;
    char buffer[kMerNativeBufferSize];
    // A nonzero result means the word has no form in the engine's encoding.
    if (MerBackstore::EncodeWord(buffer, word.c_str(), engineLanguage) != 0) {
        result = VerifyUnicode(word, reset);
    } else {
        const int wordClass = ClassifyWord(buffer);
        // Accepted without a lookup, so even a word in no dictionary counts as correct here.
        if (wordClass == kClassIgnored) {
            status = kSpellingCorrect;
            return true;
        }
        // The parser's token stays until the next Parse; only the retry with a hyphen needs
        // a string of its own.
        const char *token = parser.GetTokenText();
        result = VerifyNative(token, reset);
        const std::size_t length = std::strlen(buffer);
        // The hyphen is looked for in the encoded word, not in the token. If the token of "pre-"
        // is "pre", then "pre" is tried first and "pre-" after it.
        if (!result && length > 0 && buffer[length - 1] == '-')
            result = VerifyNative((std::string(token) + "-").c_str(), reset);
        // Position errors are raised only for words that verified; they turn the result back to
        // false but keep their own status.
        if (result) {
            if (wordClass == kClassRepeated) {
                status = kSpellingRepeatedWord;
                result = false;
            } else if (wordClass == kClassUncapitalizedStart) {
                status = kSpellingUncapitalizedStart;
                result = false;
            } else {
                status = kSpellingCorrect;
                if (reset)
                    parser.ClearSentenceStart();
            }
        }
    }
    if (contextReset)
        *contextReset = reset;
    // Lets a single letter pass when it was not found, yet leaves the position errors alone: a
    // repeated "a" keeps kSpellingRepeatedWord.
    if (status == kSpellingNotFound || result) {
        if (ignoreSingleLetters && word.length() == 1) {
            status = kSpellingCorrect;
            return true;
        }
    }
    return result;
}

ISpellCheckedWord *MeridianSpellingService::GetSuggestions(LM_UniString const &word) {
    // Released again when the list cannot be made whole; the caller owns it once returned.
    struct Release {
        void operator()(SpellCheckedWord *list) const { list->Release(); }
    };
    std::unique_ptr<SpellCheckedWord, Release> list(
        new SpellCheckedWord(dictionaries->GetLanguage()));
    // These cases give an empty list and not null, so the caller has a list to release either way.
    if (word.length() >= kLongWordUnits || IsNonWordText(word) || !searchPath)
        return list.release();
    MerWord w(word, engineLanguage);
    // The word itself first, so that the engine cannot add it again.
    list->AddSuggestion(word);
    const MerNativeWord n(word, engineLanguage, false);
    if (n.length() != 0) {
        // Called for the parse, not for the class: the token it leaves behind is what gets
        // corrected.
        ClassifyWord(n.text());
        w.SetNative(parser.GetTokenText(), engineLanguage);
    }
    // The array ends with a null pointer; a null array means no suggestions.
    if (std::uint16_t **suggestions = mer_u_correct(w.unicode(), &correctContext, 0)) {
        for (std::uint16_t **s = suggestions; *s; ++s)
            list->AddSuggestion(LM_UniString(*s));
    }
    // The word stood in the list only to block a duplicate and is no suggestion itself.
    list->RemoveSuggestion(word);
    return list.release();
}

void MeridianSpellingService::SetCaseSensitive(bool on) {
    // The path stays and only the verify context is set up again with new flags. Without a path
    // the setting is just stored, and the next Initialise applies it.
    if (searchPath) {
        verifyFlags = VerifyFlags(on);
        mer_verify_init(searchPath.get(), verifyFlags, engineLanguage, &verifyContext);
    }
    caseSensitive = on;
}

void MeridianSpellingService::SetDictionaryUsage(unsigned short newUsage) {
    // Stored before Initialise, which reads it to choose the stores.
    usage = newUsage;
    dictionaryUse = newUsage;
    Initialise();
}

void MeridianSpellingService::SetContext(unsigned context) {
    if (context == kSpellingContextNewText)
        parser.NewText();
    else if (context == kSpellingContextEndText)
        parser.EndText();
}

void MeridianSpellingService::EnableCapability(unsigned short id) {
    // Case sensitivity is kept in its own member and not in enabledCapabilities;
    // IsCapabilityEnabled makes the same distinction.
    if (id == kCapabilityCaseSensitiveSpellCheck) {
        SetCaseSensitive(true);
        return;
    }
    enabledCapabilities.insert(id);
    const std::uint64_t bits = OptionBits(id);
    ignoreMask |= bits;
    // Sentence starts are switched before uncapitalised starts.
    for (std::uint64_t bit = 1; bit && bit <= bits; bit <<= 1) {
        if (bits & bit)
            parser.SetOption(bit, nullptr);
    }
    // The parser option does not reach words that cannot be encoded, as they are never classified;
    // this flag covers them at the end of CheckWord.
    if (id == kCapabilityIgnoreSingleCharacterWords)
        ignoreSingleLetters = true;
}

void MeridianSpellingService::DisableCapability(unsigned short id) {
    if (id == kCapabilityCaseSensitiveSpellCheck) {
        SetCaseSensitive(false);
        return;
    }
    enabledCapabilities.erase(id);
    const std::uint64_t bits = OptionBits(id);
    ignoreMask &= ~bits;
    // The options are cleared in one call, and a capability without parser bits makes none.
    if (bits)
        parser.ClearOption(bits);
    if (id == kCapabilityIgnoreSingleCharacterWords)
        ignoreSingleLetters = false;
}

bool MeridianSpellingService::IsCapabilityEnabled(unsigned short id) {
    if (id == kCapabilityCaseSensitiveSpellCheck)
        return caseSensitive;
    return enabledCapabilities.count(id) != 0;
}

} // namespace quorlex
