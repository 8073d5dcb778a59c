#pragma once
// The loader of the spell-checker framework ("Orthovane.framework" in the library's private
// frameworks folder) and the process-wide table of its eleven entry points.
//
// Concurrency: the table is filled by LoadSpellCheckFramework and published whole; once
// published it never changes, so any thread may read it. The framework keeps one current
// language for the process: the checks and guesses below take one process-wide lock across
// "SetLanguage" and the call after it, so that threads checking in different languages never
// check in each other's.

#include "Orthovane/Orthovane.h"

#include <memory>

namespace quorlex {

namespace platform {
class Bundle;
}

// The framework's folder name.
extern const char *const kSpellCheckFrameworkName; // "Orthovane.framework"

// The eleven entry points, in the order they are looked up.
struct SpellCheckFrameworkFunctions {
    OrthovaneInitializationFunction initialization = nullptr;
    OrthovaneUniqueSpellDocumentTagFunction uniqueSpellDocumentTag = nullptr;
    OrthovaneCloseSpellDocumentWithTagFunction closeSpellDocumentWithTag = nullptr;
    OrthovaneCheckSpellingOfStringFunction checkSpellingOfString = nullptr;
    OrthovaneCheckSpellingOfStringWithOptionsFunction checkSpellingOfStringWithOptions = nullptr;
    OrthovaneIgnoreWordFunction ignoreWord = nullptr;
    OrthovaneSetIgnoredWordsFunction setIgnoredWords = nullptr;
    OrthovaneCopyIgnoredWordsFunction copyIgnoredWordsInSpellDocumentWithTag = nullptr;
    OrthovaneGuessesForWordFunction guessesForWord = nullptr;
    OrthovaneSetLanguageFunction setLanguage = nullptr;
    OrthovaneGetLanguageFunction getLanguage = nullptr;

    // All eleven were found.
    bool IsComplete() const;
};

// The framework bundle in the private frameworks folders, or null when there is none.
std::shared_ptr<platform::Bundle> CreateSpellCheckFrameworkBundle();

// Loads the framework's code, calls "Initialization" and looks up the other ten names; true
// when the framework answered ready and all eleven were found. The table found is published
// also when a name is missing (then nothing may use it).
bool LoadSpellCheckFramework(const std::shared_ptr<platform::Bundle> &bundle);

// LoadSpellCheckFramework once per process, with the bundle of the first call; every later
// call gives the first call's answer, also when it was false. Threads that ask while the
// first call runs wait for its answer.
bool LoadSpellCheckFrameworkOnce(const std::shared_ptr<platform::Bundle> &bundle);

// The published table; null before the first load.
const SpellCheckFrameworkFunctions *GetSpellCheckFrameworkFunctions();

// The first misspelled range of the text in a language: "SetLanguage" then
// "CheckSpellingOfString" from 0, under the framework-language lock. languageSet receives
// what "SetLanguage" answered. What the framework throws leaves as LM_exception(-1) with its
// text (out of memory as -2).
OrthovaneRange CheckSpellingInLanguage(const SpellCheckFrameworkFunctions &framework,
                                       OrthovaneStringRef language, OrthovaneStringRef text,
                                       bool &languageSet);

// The guesses for a word in a language: "SetLanguage" (its answer is not used) then
// "GuessesForWord", under the framework-language lock. Owned by the caller. The framework's
// exceptions leave as for CheckSpellingInLanguage.
OrthovaneArray *GuessesInLanguage(const SpellCheckFrameworkFunctions &framework,
                                  OrthovaneStringRef language, OrthovaneStringRef word);

} // namespace quorlex
