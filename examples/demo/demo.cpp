// Example host: uses only the exported interface of libquorlex.so.
// Usage: demo <data-folder> [<sample-text> <locale>]...
// The data folder is the shared data root whose providers are used; each sample text is
// checked, hyphenated and looked up in the thesaurus through the default providers of its
// locale.
#include "IHyphenService.h"
#include "IHyphenWord.h"
#include "IProvider.h"
#include "IServiceFactory.h"
#include "ISpellCheckedWord.h"
#include "ISpellingService.h"
#include "IThesaurusWord.h"
#include "ITokenizer.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"
#include "ProviderRegistry.h"
#include "ThesaurusService.h"

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

void PrintFolder(const char *what, const std::function<FileURL()> &get) {
    std::cout << "  " << what << ": ";
    try {
        std::cout << get().GetPath() << "\n";
    } catch (const LM_exception &e) {
        std::cout << "(" << e.ErrorCode() << " " << e.what() << ")\n";
    }
}

// Splits a short multilingual sample into tokens, one line per language.
void PrintTokens(std::ostream &out) {
    struct Sample {
        const char *locale;
        const char *utf8;
    };
    const Sample samples[] = {
        {"en_US", "The well-known fox jumps over the lazy dog. Really?"},
        {"de_DE", "Die Donaudampfschiffahrt f\xC3\xA4hrt, oder nicht!"},
        {"fr_FR", "L'\xC3\xA9t\xC3\xA9 est arriv\xC3\xA9, enfin."},
        {"th_TH", "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97"
                  "\xE0\xB8\xA2\xE0\xB8\x87\xE0\xB9\x88\xE0\xB8\xB2\xE0\xB8\xA2"},
        {"km_KH",
         "\xE1\x9E\x81\xE1\x9F\x92\xE1\x9E\x89\xE1\x9E\xBB\xE1\x9F\x86\xE2\x80\x8B"
         "\xE1\x9E\x9F\xE1\x9F\x92\xE1\x9E\x9A\xE1\x9E\xA1\xE1\x9E\xB6\xE1\x9E\x89\xE1\x9F\x8B"},
        {"ja_JP", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD"
                  "\xE3\x82\xB9\xE3\x83\x88\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82"},
    };
    out << "\nTokens:\n";
    for (const Sample &s : samples) {
        const LM_UniString text(s.utf8);
        ITokenizer *tokenizer = nullptr;
        try {
            tokenizer = ITokenizer::createInstance(s.locale);
            tokenizer->SetText(text.c_str(), unsigned(text.length()));
            out << "  " << s.locale << ":";
            TokenRange range;
            while (tokenizer->NextToken(range))
                out << " [" << tokenizer->GetTokenText(range) << "]";
            out << "\n";
        } catch (const LM_exception &e) {
            out << "  " << s.locale << ": error " << e.ErrorCode() << " " << e.what() << "\n";
        }
        if (tokenizer)
            tokenizer->Release();
    }
}

// The word with a "-" at each of its hyphenation points.
std::string Hyphenated(IHyphenWord *word, const LM_UniString &text) {
    std::set<int> points;
    for (auto it = word->begin(); it != word->end(); ++it)
        points.insert(it->position);
    std::u16string marked;
    for (unsigned long i = 0; i < text.length(); ++i) {
        marked.push_back(char16_t(text[int(i)]));
        if (points.count(int(i)))
            marked.push_back(u'-');
    }
    std::ostringstream out;
    out << LM_UniString(reinterpret_cast<const unsigned short *>(marked.c_str()), marked.size());
    return out.str();
}

std::string Name(IProvider *provider) {
    std::ostringstream out;
    out << provider->GetName();
    return out.str();
}

// The sample's unknown words with their suggestions, its long words hyphenated, and the
// meanings of a few words, all from the default providers of the locale.
void ShowServices(const std::string &sample, const std::string &locale,
                  const std::vector<std::string> &thesaurusWords) {
    std::ifstream in(sample, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const LM_UniString text(read.str());
    const std::string language = GetCanonicalLocaleName(locale);
    std::cout << "\n" << locale << " (" << language << "), " << sample << ":\n";

    ITokenizer *tokenizer = ITokenizer::createInstance(language);
    tokenizer->SetText(text.c_str(), unsigned(text.length()));
    if (IProvider *provider = GetDefaultProvider(language, 0)) {
        ISpellingService *speller = ISpellingService::createInstance(provider, language);
        std::vector<TokenRange> unknown;
        speller->CheckText(tokenizer, unknown);
        std::cout << "  Unknown words (" << Name(provider) << "):\n";
        for (const TokenRange &range : unknown) {
            std::cout << "    " << tokenizer->GetTokenText(range) << ":";
            ISpellCheckedWord *list = speller->GetTokenSuggestions(tokenizer, range);
            int shown = 0;
            for (auto it = list->begin(); it != list->end() && shown < 6; ++it, ++shown)
                std::cout << (shown ? ", " : " ") << *it;
            std::cout << (shown ? "" : " (no suggestions)") << "\n";
            list->Release();
        }
        speller->Release();
    }
    if (IProvider *provider = GetDefaultProvider(language, 1)) {
        IHyphenService *hyphenator = IHyphenService::createInstance(provider, language);
        std::cout << "  Hyphenation of the long words (" << Name(provider) << "):\n   ";
        tokenizer->Reset();
        TokenRange range;
        while (tokenizer->NextToken(range)) {
            const LM_UniString word = tokenizer->GetTokenText(range);
            if (word.length() < 9)
                continue;
            IHyphenWord *hyphenated = hyphenator->Hyphenate(word);
            std::cout << " " << Hyphenated(hyphenated, word);
            hyphenated->Release();
        }
        std::cout << "\n";
        hyphenator->Release();
    }
    tokenizer->Release();
    IServiceFactory *factory = nullptr;
    try {
        factory = dynamic_cast<IServiceFactory *>(GetDefaultProvider(language, 2));
    } catch (const LM_exception &) {
    }
    if (!factory || thesaurusWords.empty())
        return;
    std::unique_ptr<ThesaurusService> thesaurus(
        factory->CreateThesaurusService(LocaleToLanguageId(language.c_str()), 2));
    std::cout << "  Meanings (" << Name(factory) << ", at most two a word):\n";
    for (const std::string &w : thesaurusWords) {
        IThesaurusWord *word = thesaurus->LookUp(LM_UniString(w));
        if (!word) {
            std::cout << "    " << w << ": (none)\n";
            continue;
        }
        std::cout << "    " << w << ": " << word->GetMeaningCount() << " meanings\n";
        for (unsigned short i = 0; i < word->GetMeaningCount() && i < 2; ++i) {
            const ThesaurusMeaningStrings *m = word->GetMeaning(i);
            std::cout << "      (" << m->second << ")";
            if (m->third.length())
                std::cout << " " << m->third;
            std::cout << ":";
            // Synonyms, then generic, similar and related terms, six words at most.
            const char *const relations[] = {"", "generic: ", "similar: ", "related: "};
            int shown = 0;
            for (unsigned short k = 0; k < 4 && shown < 6; ++k) {
                std::vector<LM_UniString> related;
                word->GetRelatedWords(ThesaurusMeaningIterator{word, i}, k, related);
                for (std::size_t r = 0; r < related.size() && shown < 6; ++r, ++shown)
                    std::cout << (shown ? ", " : " ") << (r ? "" : relations[k]) << related[r];
            }
            std::cout << "\n";
        }
        delete word;
    }
}

} // namespace

int main(int argc, char **argv) {
    std::cout << "quorlex demo\n\nFolders:\n";
    PrintFolder("system application support", GetSystemApplicationSupportFolder);
    PrintFolder("shared data root", GetDefaultRootFolder);
    PrintFolder("display names",
                [] { return GetLanguageNamesFolder(GetDefaultRootFolder(), true); });
    PrintFolder("providers", [] { return GetProvidersFolder(GetDefaultRootFolder(), nullptr); });
    PrintFolder("user dictionaries", [] { return GetUserLinguisticsFolder(true); });

    std::cout << "\nLanguages:\n";
    for (LanguageIndex n : {1, 2, 3, 41, 44, 62, 221, 222})
        std::cout << "  " << n << " = " << LanguageIdToLocale(n) << "\n";
    for (const char *name : {"fr_FR", "de_CH@1996", "pt_BR@ORTH", "xx_XX"})
        std::cout << "  " << name << " = " << LocaleToLanguageId(name) << "\n";
    std::cout << "  bare de = " << BareLanguageToLocale("de") << "\n";

    LM_UniString word("Stra\xC3\x9F"
                      "e");
    std::cout << "\nA string of " << word.length() << " UTF-16 units: " << word << "\n";
    PrintTokens(std::cout);

    if (argc < 2)
        return 0;
    SetProviderRootFolder(FileURL(argv[1]));
    std::cout << "\nProviders of " << argv[1] << ":";
    for (IProvider *provider : GetProviders())
        std::cout << " " << Name(provider);
    std::cout << "\n";
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string locale = argv[i + 1];
        const std::vector<std::string> words =
            locale == "en_US" ? std::vector<std::string>{"happy", "went", "cities"}
                              : std::vector<std::string>{};
        try {
            ShowServices(argv[i], locale, words);
        } catch (const LM_exception &e) {
            std::cout << "  error " << e.ErrorCode() << " " << e.what() << "\n";
        }
    }
    return 0;
}
