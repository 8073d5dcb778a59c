/*
 * Checks single words and gathers corrections by passing them to the spell-checker framework in
 * the service's language. Both operations fetch the framework's function table, look up the
 * language code, wrap the word as a framework string and call a helper that sets the language and
 * does the work under one lock. Because the language goes along with each call, services of
 * different languages can take turns with the one framework.
 */
#include "plugins/osx/OSXBuildinSpellingService.h"

#include "DictionaryService.h"
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/SpellCheckedWord.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "plugins/osx/OSXLinguisticServiceLangaugeTable.h"
#include "plugins/osx/SpellCheckFramework.h"

#include <algorithm>
#include <memory>
#include <new>

namespace quorlex {

namespace {

// Runs while the base class is being initialised, so an empty pointer is turned into an exception
// before anything is read through it.
unsigned short LanguageOf(const boost::shared_ptr<DictionaryService> &dictionaries) {
    if (!dictionaries)
        throw LM_exception(kErrorInternal, "No dictionary service for the spelling service");
    return dictionaries->GetLanguage();
}

// UTF-16 writes a character above U+FFFF as a high unit followed by a low one: U+1F600 is D83D
// DE00. The two tests let GetSuggestions see whether a cut falls between them.
bool IsHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The guesses are a framework array and must go back through its own release function, not through
// delete. The unique_ptr skips the call when it holds null.
struct ArrayReleaser {
    void operator()(OrthovaneArray *array) const { OrthovaneArrayRelease(array); }
};

// The framework, which is loaded before any service is made.
const SpellCheckFrameworkFunctions &Framework() {
    const SpellCheckFrameworkFunctions *functions = GetSpellCheckFrameworkFunctions();
    // A table with missing names is published as well, so a pointer that is not null is no proof
    // that its functions can be called.
    if (!functions || !functions->IsComplete())
        throw LM_exception(kErrorInternal, "The spell-checker framework is not loaded");
    return *functions;
}

} // namespace

OSXBuildinSpellingService::OSXBuildinSpellingService(
    OSXBuildinLinguisticServiceProvider *provider_,
    const boost::shared_ptr<DictionaryService> &dictionaries)
    : SpellingService(provider_, LanguageOf(dictionaries)) {}

OSXBuildinSpellingService::~OSXBuildinSpellingService() = default;

bool OSXBuildinSpellingService::IsWord(LM_UniString const &word) {
    const SpellCheckFrameworkFunctions &framework = Framework();
    const OrthovaneStringRef code =
        OSXLinguisticServiceLangaugeTable::GetInstance()->GetLanguageCode(language);
    const OrthovaneString text = OrthovaneStringBorrow(word.data(), OrthovaneIndex(word.length()));
    bool languageSet = false;
    const OrthovaneRange misspelled = CheckSpellingInLanguage(framework, code, &text, languageSet);
    // The check runs even if the language was refused, so its range counts only when languageSet
    // is true. A refused language makes every word come out as not a word.
    return languageSet && misspelled.length == 0;
}

// The caller owns the list returned. Null stands for no corrections, whether the framework gave
// none or none of its guesses could be used.
ISpellCheckedWord *OSXBuildinSpellingService::GetSuggestions(LM_UniString const &word) {
    const SpellCheckFrameworkFunctions &framework = Framework();
    const OrthovaneStringRef code =
        OSXLinguisticServiceLangaugeTable::GetInstance()->GetLanguageCode(language);
    const OrthovaneString text = OrthovaneStringBorrow(word.data(), OrthovaneIndex(word.length()));
    const std::unique_ptr<OrthovaneArray, ArrayReleaser> guesses(
        GuessesInLanguage(framework, code, &text));
    const OrthovaneIndex count = OrthovaneArrayGetCount(guesses.get());
    if (count == 0)
        return nullptr;

    // An allocation failure while the list is built leaves as LM_exception; unwinding frees the
    // unfinished list, and the guesses are released as the function exits.
    try {
        std::unique_ptr<SpellCheckedWord> result(new SpellCheckedWord(language));
        // One buffer for every guess; a guess too long for it keeps its first 2047 units,
        // one fewer when the cut would split a surrogate pair.
        uint16_t buffer[kGuessBufferUnits];
        for (OrthovaneIndex i = 0; i < count; ++i) {
            const OrthovaneStringRef guess = OrthovaneArrayGetValueAtIndex(guesses.get(), i);
            const OrthovaneIndex length = OrthovaneStringGetLength(guess);
            if (length == 0 || !guess->characters)
                continue;
            OrthovaneIndex n = length;
            if (n >= OrthovaneIndex(kGuessBufferUnits)) {
                // A guess of 2047 units is taken whole. One of 2048 or more starts with n = 2047,
                // which leaves buffer[2047] for the zero; if units 2046 and 2047 form a pair, n
                // drops to 2046. Reading characters[n] stays in range because the guess is longer
                // than n.
                n = OrthovaneIndex(kGuessBufferUnits) - 1;
                if (IsHighSurrogate(guess->characters[n - 1]) &&
                    IsLowSurrogate(guess->characters[n]))
                    --n;
            }
            std::copy(guess->characters, guess->characters + n, buffer);
            buffer[n] = 0;
            // The string below is made from the buffer without a length, so a guess that begins
            // with a zero unit would become an empty suggestion.
            if (buffer[0] == 0)
                continue;
            result->AddSuggestion(LM_UniString(buffer));
        }
        // Reached with an empty list when each guess was skipped; the unique_ptr then deletes it.
        if (result->size() == 0)
            return nullptr;
        return result.release();
    } catch (const std::bad_alloc &) {
        throw LM_exception(kErrorOutOfMemory, "GetSuggestions");
    }
}

void OSXBuildinSpellingService::SetCaseSensitive(bool) {}

void OSXBuildinSpellingService::SetDictionaryUsage(unsigned short) {}

void OSXBuildinSpellingService::SetContext(unsigned) {}

} // namespace quorlex
