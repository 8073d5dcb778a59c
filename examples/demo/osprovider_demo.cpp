// The operating system's spell checker as a provider, through the exported interface alone:
// lists the providers a LinguisticManager finds on a shared data folder (the framework is
// found in the library's private frameworks folder, quorlex/Frameworks beside libquorlex.so), then
// checks a sentence in English and one in German with a spelling service of that provider, word by
// word, with suggestions for the words it refuses.
// Usage: osprovider-demo [<shared data folder>]
// Without a folder the manager takes the default one. The built-in provider names the
// languages, and a spelling service needs its language named (for the user dictionaries it
// consults): a folder without the built-in provider's dictionaries leaves every language
// unnamed, and the sentences unchecked.

#include "IProvider.h"
#include "IServiceFactory.h"
#include "ISpellCheckedWord.h"
#include "ITokenizer.h"
#include "LM_DictUseType.h"
#include "LM_FileSpecifier.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LinguisticManager.h"
#include "SpellingService.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

using namespace quorlex;

namespace {

// The name the operating system's provider goes by.
const char kOSProviderName[] = "Mac OS X";
// The services of a provider that hosts number 0 are its spelling services.
constexpr unsigned short kSpelling = 0;

template <class Object> struct Releaser {
    void operator()(Object *object) const { object->Release(); }
};
template <class Object> using Released = std::unique_ptr<Object, Releaser<Object>>;

void CheckSentence(LinguisticManager &manager, IServiceFactory *provider, const char *locale,
                   const char *sentence) {
    std::cout << "\n  " << locale << ": " << sentence << "\n";
    const LanguageIndex language = LocaleToLanguageId(locale);
    if (manager.GetLanguageIndexList(kSpelling).count(language) == 0) {
        std::cout << "    (no provider names " << locale
                  << ": the built-in provider's dictionaries are not in the shared data folder)\n";
        return;
    }
    std::unique_ptr<SpellingService> service(
        provider->CreateSpellingService(language, kDictUseMainAndUser));
    if (!service) {
        std::cout << "    (the spell-checker framework could not be loaded)\n";
        return;
    }
    const LM_UniString text(sentence);
    Released<ITokenizer> tokenizer(ITokenizer::createInstance(locale));
    tokenizer->SetText(text.c_str(), unsigned(text.length()));
    TokenRange range;
    while (tokenizer->NextToken(range)) {
        const LM_UniString word = tokenizer->GetTokenText(range);
        if (service->IsWord(word))
            continue;
        std::cout << "    " << word << " ->";
        Released<ISpellCheckedWord> suggestions(service->GetSuggestions(word));
        int shown = 0;
        if (suggestions)
            for (auto it = suggestions->begin(); it != suggestions->end() && shown < 5;
                 ++it, ++shown)
                std::cout << (shown ? ", " : " ") << *it;
        std::cout << (shown ? "\n" : " (no suggestions)\n");
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 2) {
        std::cerr << "usage: osprovider-demo [<shared data folder>]\n";
        return 2;
    }
    try {
        // The library's paths are absolute.
        const std::string root = argc == 2 ? std::filesystem::absolute(argv[1]).string() : "";
        std::unique_ptr<LinguisticManager> made =
            root.empty() ? std::make_unique<LinguisticManager>()
                         : std::make_unique<LinguisticManager>(nullptr, LM_FileSpec(root.c_str()));
        LinguisticManager &manager = *made;
        std::cout << "Providers:\n";
        IServiceFactory *os = nullptr;
        for (IProvider *provider : manager.GetProviderList()) {
            std::cout << "  " << provider->GetName() << "\n";
            if (provider->GetName().compare(LM_UniString(kOSProviderName)) == 0)
                os = dynamic_cast<IServiceFactory *>(provider);
        }
        if (!os) {
            std::cout << "  (no Orthovane.framework in the library's private frameworks folder)\n";
            return 1;
        }
        std::cout << "\nThe operating system's spell checker, languages:";
        for (unsigned short language : os->GetLanguageList(kSpelling))
            std::cout << " " << LanguageIdToLocale(language);
        std::cout << "\n";
        CheckSentence(manager, os, "en_US",
                      "The comittee recieved the pakage, which was definately late.");
        CheckSentence(manager, os, "de_DE",
                      "Die Strasse vor dem Haus ist seit Jarhen eine Bausstelle.");
    } catch (const LM_exception &e) {
        std::cout << "error " << e.ErrorCode() << " " << e.what() << "\n";
        return 1;
    }
    return 0;
}
