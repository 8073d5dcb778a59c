/*
 * Loads the spell-checker framework, looks up its functions by name and makes the calls that
 * depend on its current language. Loading initialises the framework, fills a table of function
 * pointers and publishes it through an atomic pointer, which readers then take without a lock. The
 * two helpers at the end take a table from the caller and hold one mutex while they set the
 * language and use it. Calls into the framework go through CallAcross, which is given the error
 * code and the function's name.
 */
#include "plugins/osx/SpellCheckFramework.h"

#include "core/DropFailure.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"
#include "platform/Bundle.h"
#include "platform/PrivateFrameworks.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace quorlex {

const char *const kSpellCheckFrameworkName = "Orthovane.framework";

namespace {

// The published table. Tables are never freed: function pointers taken from one stay valid
// for the life of the process, as the framework's code is never unloaded.
std::atomic<const SpellCheckFrameworkFunctions *> g_functions{nullptr};

// Guards the framework's current language: held across "SetLanguage" and the call after it.
std::mutex g_frameworkLanguageLock;

// The cast checks nothing, so the function type given by the caller must be the true type of the
// named function. A null result is stored as it is and makes IsComplete answer false.
template <class Function> Function Find(platform::Bundle &bundle, const char *name) {
    return reinterpret_cast<Function>(bundle.FunctionPointerForName(name));
}

} // namespace

bool SpellCheckFrameworkFunctions::IsComplete() const {
    return initialization && uniqueSpellDocumentTag && closeSpellDocumentWithTag &&
           checkSpellingOfString && checkSpellingOfStringWithOptions && ignoreWord &&
           setIgnoredWords && copyIgnoredWordsInSpellDocumentWithTag && guessesForWord &&
           setLanguage && getLanguage;
}

std::shared_ptr<platform::Bundle> CreateSpellCheckFrameworkBundle() {
    const std::string folder = platform::FindPrivateFramework(kSpellCheckFrameworkName);
    if (folder.empty())
        return nullptr;
    return platform::Bundle::Open(folder);
}

// Gives up with false, and publishes nothing, when the code cannot be loaded, "Initialization" is
// missing or the set-up fails. Past that point the table is published even if names are missing,
// and the result tells whether it is complete.
bool LoadSpellCheckFramework(const std::shared_ptr<platform::Bundle> &bundle) {
    if (!bundle || !bundle->LoadExecutable())
        return false;
    auto functions = std::make_unique<SpellCheckFrameworkFunctions>();
    functions->initialization = Find<OrthovaneInitializationFunction>(*bundle, "Initialization");
    if (!functions->initialization)
        return false;
    // A framework whose set-up fails, by its answer or by an exception, is not ready.
    bool ready = false;
    DropFailure([&] {
        // Only the lowest bit of the answer counts: 1 and 3 mean ready, 0 and 2 do not. If the
        // call throws, the assignment never happens and ready keeps its false.
        ready = CallAcross(kErrorInternal, "Initialization",
                           [&] { return functions->initialization(); }) &
                1;
    });
    if (!ready)
        return false;
    functions->uniqueSpellDocumentTag =
        Find<OrthovaneUniqueSpellDocumentTagFunction>(*bundle, "UniqueSpellDocumentTag");
    functions->closeSpellDocumentWithTag =
        Find<OrthovaneCloseSpellDocumentWithTagFunction>(*bundle, "CloseSpellDocumentWithTag");
    functions->checkSpellingOfString =
        Find<OrthovaneCheckSpellingOfStringFunction>(*bundle, "CheckSpellingOfString");
    functions->checkSpellingOfStringWithOptions =
        Find<OrthovaneCheckSpellingOfStringWithOptionsFunction>(*bundle,
                                                                "CheckSpellingOfStringWithOptions");
    functions->ignoreWord = Find<OrthovaneIgnoreWordFunction>(*bundle, "IgnoreWord");
    functions->setIgnoredWords = Find<OrthovaneSetIgnoredWordsFunction>(*bundle, "SetIgnoredWords");
    functions->copyIgnoredWordsInSpellDocumentWithTag =
        Find<OrthovaneCopyIgnoredWordsFunction>(*bundle, "CopyIgnoredWordsInSpellDocumentWithTag");
    functions->guessesForWord = Find<OrthovaneGuessesForWordFunction>(*bundle, "GuessesForWord");
    functions->setLanguage = Find<OrthovaneSetLanguageFunction>(*bundle, "SetLanguage");
    functions->getLanguage = Find<OrthovaneGetLanguageFunction>(*bundle, "GetLanguage");
    // Must be worked out before the exchange: once the table is published, release() leaves the
    // unique_ptr null and it can no longer be read through.
    const bool complete = functions->IsComplete();
    // A table published before stays where it is: readers may hold it. The one published here
    // is kept for the rest of the process on purpose (see g_functions).
    const SpellCheckFrameworkFunctions *none = nullptr;
    // Succeeds only while no table is published; otherwise the unique_ptr keeps the new table and
    // deletes it on return. The release half of the ordering pairs with the acquire load in
    // GetSpellCheckFrameworkFunctions, so a reader that sees the pointer also sees the filled
    // entries.
    if (g_functions.compare_exchange_strong(none, functions.get(), std::memory_order_acq_rel))
        functions.release();
    return complete;
}

bool LoadSpellCheckFrameworkOnce(const std::shared_ptr<platform::Bundle> &bundle) {
    static std::once_flag loadOnce;
    static bool available = false;
    // The bundle passed by a later caller is not looked at. A false answer is final, but if the
    // load throws, call_once does not count it as done and the next caller runs it again. Each
    // caller returns from call_once after the write to available, so reading it below needs no
    // lock.
    std::call_once(loadOnce, [&] { available = LoadSpellCheckFramework(bundle); });
    return available;
}

const SpellCheckFrameworkFunctions *GetSpellCheckFrameworkFunctions() {
    return g_functions.load(std::memory_order_acquire);
}

OrthovaneRange CheckSpellingInLanguage(const SpellCheckFrameworkFunctions &framework,
                                       OrthovaneStringRef language, OrthovaneStringRef text,
                                       bool &languageSet) {
    // Held until the function returns, so no other thread can change the language between the two
    // calls; it is also let go when either call throws.
    std::lock_guard<std::mutex> languageLocker(g_frameworkLanguageLock);
    languageSet = CallAcross(kErrorInternal, "SetLanguage",
                             [&] { return framework.setLanguage(language); }) != 0;
    // Runs whatever "SetLanguage" answered, so the caller must look at languageSet before it
    // trusts the range.
    return CallAcross(kErrorInternal, "CheckSpellingOfString",
                      [&] { return framework.checkSpellingOfString(text, 0); });
}

OrthovaneArray *GuessesInLanguage(const SpellCheckFrameworkFunctions &framework,
                                  OrthovaneStringRef language, OrthovaneStringRef word) {
    // The same mutex as in CheckSpellingInLanguage, so a check and a request for guesses cannot
    // mix their languages either. For example, a thread asking in "de" keeps one that wants "en"
    // waiting until its guesses are back.
    std::lock_guard<std::mutex> languageLocker(g_frameworkLanguageLock);
    CallAcross(kErrorInternal, "SetLanguage", [&] { return framework.setLanguage(language); });
    return CallAcross(kErrorInternal, "GuessesForWord",
                      [&] { return framework.guessesForWord(word); });
}

} // namespace quorlex
