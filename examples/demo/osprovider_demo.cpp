// The operating system's spell checker as a provider: lists the providers the registry finds
// (the framework is found in the library's private frameworks folder, here the folder of this
// program, which carries the library linked in), then checks a sentence in English and one in
// German with the provider, word by word, with suggestions for the words it refuses.
// Usage: osprovider-demo

#include "ISpellCheckedWord.h"
#include "ITokenizer.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "SpellingService.h"
#include "core/ProviderManager.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

void CheckSentence(OSXBuildinLinguisticServiceProvider *provider, LanguageIndex language,
                   const char *sentence) {
    const char *locale = LanguageIdToLocale(language);
    std::cout << "\n  " << locale << ": " << sentence << "\n";
    std::unique_ptr<SpellingService> service(provider->CreateSpellingService(language, 2));
    if (!service) {
        std::cout << "    (the spell-checker framework could not be loaded)\n";
        return;
    }
    const LM_UniString text(sentence);
    ITokenizer *tokenizer = ITokenizer::createInstance(locale);
    tokenizer->SetText(text.c_str(), unsigned(text.length()));
    TokenRange range;
    while (tokenizer->NextToken(range)) {
        const LM_UniString word = tokenizer->GetTokenText(range);
        if (service->IsWord(word))
            continue;
        std::cout << "    " << word << " ->";
        std::unique_ptr<ISpellCheckedWord> suggestions(service->GetSuggestions(word));
        int shown = 0;
        if (suggestions)
            for (auto it = suggestions->begin(); it != suggestions->end() && shown < 5;
                 ++it, ++shown)
                std::cout << (shown ? ", " : " ") << *it;
        std::cout << (shown ? "\n" : " (no suggestions)\n");
    }
    tokenizer->Release();
}

} // namespace

int main() {
    try {
        std::cout << "Providers:\n";
        OSXBuildinLinguisticServiceProvider *os = nullptr;
        for (IProvider *provider : ProviderManager::GetInstance()->GetProviders()) {
            std::cout << "  " << provider->GetName() << "\n";
            if (provider->GetName().compare(
                    LM_UniString(OSXBuildinLinguisticServiceProvider::kName)) == 0)
                os = static_cast<OSXBuildinLinguisticServiceProvider *>(provider);
        }
        if (!os) {
            std::cout << "  (no Orthovane.framework beside the library)\n";
            return 1;
        }
        std::cout << "\nThe operating system's spell checker, languages:";
        std::vector<std::string> locales;
        for (unsigned short language : os->GetLanguageList(0)) {
            std::cout << " " << LanguageIdToLocale(language);
            locales.push_back(LanguageIdToLocale(language));
        }
        std::cout << "\n";
        // The built-in provider names the languages in a full installation; without its
        // dictionaries the registry knows none, and the user-dictionary folders need them.
        ProviderManager::GetInstance()->RegisterLanguageNames(locales);
        CheckSentence(os, 2, "The comittee recieved the pakage, which was definately late.");
        CheckSentence(os, 3, "Die Strasse vor dem Haus ist seit Jarhen eine Bausstelle.");
    } catch (const LM_exception &e) {
        std::cout << "error " << e.ErrorCode() << " " << e.what() << "\n";
        return 1;
    }
    return 0;
}
