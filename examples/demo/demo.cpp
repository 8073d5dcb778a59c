// Example host: uses only the exported interface of libquorlex.so, through LinguisticManager.
// Usage: demo <data-folder> [<sample-text> <locale>]...
// The data folder is the library's shared data root (its "Providers/Meridian/11.00" holds the
// dictionaries, "LanguageNames" the display names). The host lists the providers and their
// languages with display names; checks each sample text with suggestions, hyphenates its long
// words and looks a few words up in the thesaurus, through the default providers of its locale;
// then adds a word to a user dictionary, checks it again, and removes it. User dictionaries go
// below the user's data folder ($XDG_DATA_HOME, else ~/.local/share).
#include "IDictionary.h"
#include "IHyphenWord.h"
#include "IProvider.h"
#include "ISpellCheckedWord.h"
#include "ISpellingService.h"
#include "IThesaurusWord.h"
#include "ITokenizer.h"
#include "IWordList.h"
#include "LM_LinguisticService.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LinguisticManager.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

// Passes one LinguisticManager by reference through a series of printing functions. ShowSample
// makes a tokenizer for a text and lends it to CheckText and then HyphenateLongWords, which read
// the same tokens. Objects that need releasing after an error are declared before the try block
// and tested after it. LM_exception is mostly caught close to the call, so a failing service
// prints an error and the next step still runs. PrintTokens needs no manager and works from
// locales alone.
const char kUiLocale[] = "en_US";
// Indexed by the service type number that GetLanguageIndexList takes, so the order must follow
// that numbering. CheckText passes the same 0 for spelling to GetDefaultProvider.
const char *const kServiceNames[] = {"spelling", "hyphenation", "thesaurus", "user dictionaries"};
// The relation kinds of thesaurus meanings, in the order the services number them.
const char *const kRelations[] = {"", "generic: ", "similar: ", "related: ", "antonyms: "};
// Has to match the number of entries in kRelations, which LookUp indexes with the kinds below this
// count.
constexpr unsigned short kRelationCount = 5;
// Words of this many units or more are hyphenated.
constexpr unsigned long kLongWord = 9;

std::string ReadFile(const std::string &path) {
    // A file that cannot be opened gives an empty string and no error, so its sample is shown
    // without words. Binary mode keeps the bytes as they are stored.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PrintError(const std::string &what, const LM_exception &e) {
    std::cout << "    " << what << ": error " << e.ErrorCode();
    // The text of an exception may be empty, and then the brackets are left out.
    if (*e.what())
        std::cout << " (" << e.what() << ")";
    std::cout << "\n";
}

void PrintProviders(LinguisticManager &manager) {
    std::cout << "\nProviders:";
    for (IProvider *provider : manager.GetProviderList())
        std::cout << " " << provider->DisplayLocalizedName(kUiLocale) << ";";
    std::cout << "\n";
    for (unsigned short type = 0; type < 4; ++type) {
        std::cout << "Languages for " << kServiceNames[type] << ":";
        const std::map<unsigned short, std::string> &languages = manager.GetLanguageIndexList(type);
        if (languages.empty())
            std::cout << " none";
        for (const auto &entry : languages) {
            std::cout << " " << entry.second;
            // The try block sits inside the loop, so a locale without a display name does not cut
            // the list short.
            try {
                const LM_UniString name = manager.GetLanguageName(entry.second, kUiLocale);
                if (name.length())
                    std::cout << " (" << name << ")";
            } catch (const std::exception &) {
                // No display-name file: the locale name alone.
            }
        }
        std::cout << "\n";
    }
}

// The words of the text that the locale's spelling service does not accept, with their first
// suggestions.
void CheckText(LinguisticManager &manager, ITokenizer *tokenizer, const std::string &locale) {
    // Declared outside the try block so that the release below also happens after an error. It is
    // still null when finding the provider or creating the service failed.
    ISpellingService *spelling = nullptr;
    try {
        IProvider *provider = manager.GetDefaultProvider(locale, 0);
        spelling = ISpellingService::createInstance(provider, locale);
        std::vector<TokenRange> unknown;
        // The service reports unknown words as token ranges, not as text. The same tokenizer,
        // still holding the same text, is therefore needed to read each word and to ask for its
        // suggestions.
        spelling->CheckText(tokenizer, unknown);
        std::cout << "  Unknown words (" << provider->DisplayLocalizedName(kUiLocale) << "):\n";
        for (const TokenRange &range : unknown) {
            std::cout << "    " << tokenizer->GetTokenText(range) << ":";
            ISpellCheckedWord *suggestions = spelling->GetTokenSuggestions(tokenizer, range);
            // Stops the list at six and also picks the separator: a space before the first
            // suggestion, a comma before later ones. Still 0 after the loop, it means there were
            // none.
            int shown = 0;
            for (auto it = suggestions->begin(); it != suggestions->end() && shown < 6;
                 ++it, ++shown)
                std::cout << (shown ? ", " : " ") << *it;
            std::cout << (shown ? "" : " (no suggestions)") << "\n";
            suggestions->Release();
        }
    } catch (const LM_exception &e) {
        PrintError("spelling", e);
    }
    if (spelling)
        spelling->Release();
}

// The word with the language's preferred hyphen at each of its hyphenation points.
LM_UniString Hyphenated(const LM_UniString &word, IHyphenWord *points, const LM_UniString &hyphen) {
    std::vector<unsigned short> shown;
    auto point = points->begin();
    for (unsigned long i = 0; i < word.length(); ++i) {
        shown.push_back(word[int(i)]);
        // A position is the index of the unit that the hyphen follows: "example" with points 1 and
        // 3 becomes "ex-am-ple". point only moves forward, so the points must come in ascending
        // order; one that lies before i is stepped over without a hyphen, and one past the last
        // unit is not reached.
        for (; point != points->end() && point->position <= long(i); ++point)
            if (point->position == long(i))
                shown.insert(shown.end(), hyphen.c_str(), hyphen.c_str() + hyphen.length());
    }
    // The string is built from a pointer without a length, so the units need a closing 0.
    shown.push_back(0);
    return LM_UniString(shown.data());
}

void HyphenateLongWords(LinguisticManager &manager, LM_LinguisticService &service,
                        ITokenizer *tokenizer) {
    // Fetched once for the whole text, as it is asked for by language and not by word.
    const LM_UniString hyphen = manager.GetPreferredHyphenString(service.GetLanguage());
    std::cout << "  Hyphenation of the long words:\n   ";
    // CheckText has been given the same tokenizer before, so it is set back to the start of the
    // text.
    tokenizer->Reset();
    TokenRange range;
    while (tokenizer->NextToken(range)) {
        const LM_UniString word = tokenizer->GetTokenText(range);
        if (word.length() < kLongWord)
            continue;
        try {
            IHyphenWord *points = service.Hyphenate(word);
            std::cout << " " << Hyphenated(word, points, hyphen);
            // Released only after Hyphenated has built its own string from the points.
            service.ReleaseHyphenWord(points);
        } catch (const LM_exception &e) {
            // One error ends the whole pass, unlike in LookUp, which goes on to its next word. The
            // line break closes the row of words printed so far.
            std::cout << "\n";
            PrintError("hyphenation", e);
            return;
        }
    }
    std::cout << "\n";
}

void LookUp(LM_LinguisticService &service, const std::vector<std::string> &words) {
    std::cout << "  Meanings (at most two a word):\n";
    for (const std::string &text : words) {
        try {
            IThesaurusWord *word = service.QueryThesaurusWord(LM_UniString(text));
            // Null stands for a word without an entry; there is nothing to release then, so the
            // loop moves straight on.
            if (!word) {
                std::cout << "    " << text << ": (none)\n";
                continue;
            }
            std::cout << "    " << text << ": " << word->GetMeaningCount() << " meanings\n";
            unsigned shown = 0;
            // At most two meanings are printed, although the count in the line above is the full
            // one.
            for (ThesaurusMeaningIterator meaning = word->begin();
                 meaning != word->end() && shown < 2; ++meaning, ++shown) {
                const ThesaurusMeaningStrings *strings = word->GetMeaning(meaning.index);
                std::cout << "      (" << strings->second << ")";
                if (strings->third.length())
                    std::cout << " " << strings->third;
                std::cout << ":";
                // Synonyms first, then the other relations, six words at most.
                int related = 0;
                // related runs on across the kinds, so six is the limit for the whole meaning.
                // With four synonyms and three generic words the line shows the four, puts
                // "generic: " before the fifth word and stops after the sixth.
                for (unsigned short kind = 0; kind < kRelationCount && related < 6; ++kind) {
                    // A new vector for each kind; inside this block it hides the parameter of the
                    // same name.
                    std::vector<LM_UniString> words;
                    word->GetRelatedWords(meaning, kind, words);
                    for (std::size_t i = 0; i < words.size() && related < 6; ++i, ++related)
                        std::cout << (related ? ", " : " ") << (i ? "" : kRelations[kind])
                                  << words[i];
                }
                std::cout << "\n";
            }
            // Comes after the loop because the iterators and the meaning strings were obtained
            // from word.
            service.ReleaseThesaurusWord(word);
        } catch (const LM_exception &e) {
            PrintError(text, e);
        }
    }
}

// One sample text: checked, hyphenated and (for English) looked up, through the default
// providers of its locale.
void ShowSample(LinguisticManager &manager, const std::string &path, const std::string &locale) {
    // Declared ahead of the tokenizer and still in scope when that is released, so the units given
    // to SetText stay valid for as long as the tokenizer is used.
    const LM_UniString text(ReadFile(path));
    std::cout << "\n" << locale << ", " << path << ":\n";
    ITokenizer *tokenizer = nullptr;
    LM_LinguisticService *service = nullptr;
    try {
        tokenizer = ITokenizer::createInstance(locale);
        tokenizer->SetText(text.c_str(), unsigned(text.length()));
        // CheckText handles its own LM_exception, so hyphenation is tried even when spelling has
        // failed.
        CheckText(manager, tokenizer, locale);
        service = manager.CreateLinguisticService(nullptr, locale);
        HyphenateLongWords(manager, *service, tokenizer);
        // An exact match, so another English locale such as en_GB gets no lookup.
        if (locale == "en_US")
            LookUp(*service, {"happy", "went", "cities"});
    } catch (const LM_exception &e) {
        PrintError(locale, e);
    }
    // Reached after success and after a caught error alike; a null pointer marks what was not
    // created. The service goes back to the manager that made it, while the tokenizer has a
    // Release of its own.
    if (service)
        manager.ReleaseLinguisticService(service);
    if (tokenizer)
        tokenizer->Release();
}

// Adds a word to a user dictionary, shows that the spelling service accepts it, and removes
// it again.
void UserDictionary(LinguisticManager &manager) {
    std::cout << "\nUser dictionary:\n";
    const LM_UniString word("quorlexical");
    LM_LinguisticService *service = nullptr;
    try {
        // The service is created before the dictionary is asked for, so the later verdicts show
        // whether a service already in use takes up the change.
        service = manager.CreateLinguisticService(nullptr, "en_US");
        IDictionary *dictionary =
            manager.CreateUserDictionary(LM_UniString("Demo"), LocaleToLanguageId("en_US"), true);
        // A lambda and not a stored result, so the service is asked again at each use: before the
        // add, after it and after the removal.
        auto verdict = [&] { return service->IsWord(word) ? "accepted" : "not found"; };
        std::cout << "  " << word << ": " << verdict() << "\n";
        // A statement of its own, so the word has been added before verdict() is evaluated in the
        // output below.
        dictionary->GetAddedWords()->AddWord(word);
        std::cout << "  " << word << " added to \"" << dictionary->GetName() << "\": " << verdict()
                  << "\n";
        dictionary->GetAddedWords()->RemoveWord(word);
        std::cout << "  " << word << " removed again: " << verdict() << "\n";
    } catch (const LM_exception &e) {
        PrintError("user dictionary", e);
    }
    if (service)
        manager.ReleaseLinguisticService(service);
}

// Splits a short multilingual sample into tokens, one line per language.
void PrintTokens(std::ostream &out) {
    struct Sample {
        const char *locale;
        const char *utf8;
    };
    // The samples are UTF-8 written as hex escapes, which keeps the source in ASCII. An escape
    // takes in all hex digits that follow it, so when a digit or a letter from a to f comes next,
    // the literal has to be closed and reopened.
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
    // Each sample has its own tokenizer and try block, so a locale that fails prints an error and
    // the remaining samples still follow.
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

} // namespace

int main(int argc, char **argv) {
    // Samples come as pairs after the data folder, so a valid argc is even: 2 without samples, 4
    // with one. An argc of 3 means a text without its locale and ends in the usage message.
    if (argc < 2 || argc % 2 != 0) {
        std::cerr << "usage: demo <data-folder> [<sample-text> <locale>]...\n";
        return 2;
    }
    std::cout << "quorlex demo\n";
    try {
        // Lives for this try block only: the functions called below borrow it by reference, and it
        // is destroyed before PrintTokens runs.
        LinguisticManager manager(nullptr, LM_FileSpec(argv[1]));
        std::cout << "Library version " << manager.GetVersionInfoFull() << ", shared data "
                  << argv[1] << "\n";
        PrintProviders(manager);
        for (int i = 2; i + 1 < argc; i += 2)
            ShowSample(manager, argv[i], argv[i + 1]);
        UserDictionary(manager);
    } catch (const LM_exception &e) {
        // Gets the errors that the steps do not catch themselves, such as one from setting up the
        // manager. The token samples are then left out and the exit code is 1.
        PrintError("demo", e);
        return 1;
    }
    PrintTokens(std::cout);
    return 0;
}
