// Provider plug-ins in use, through the exported interface alone: lists every provider a
// LinguisticManager loads (the built-in one when its dictionaries are there, the operating
// system's spell checker when its framework is in quorlex/Frameworks beside libquorlex.so, and the
// plug-ins of a host's plug-in folder) and checks and hyphenates the same text with each provider
// that serves English. A word added to a user dictionary is accepted at once by every provider,
// plug-ins included.
//
// Usage: plugins-demo <host plug-in folder> <shared data folder> <sample text>
#include "IDictionary.h"
#include "IHyphenService.h"
#include "IHyphenWord.h"
#include "IProvider.h"
#include "ISpellCheckedWord.h"
#include "ISpellingService.h"
#include "ITokenizer.h"
#include "IWordList.h"
#include "LM_FileSpecifier.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LinguisticManager.h"
#include "TokenHyphenation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

// The service types hosts number 0 to 3.
const char *const kServiceNames[] = {"spelling", "hyphenation", "thesaurus", "user dictionaries"};
// These numbers index kServiceNames, and kServiceTypes is its length. A new service type needs its
// name in the array and a higher kServiceTypes, or ListProvider will skip it.
constexpr unsigned short kSpelling = 0;
constexpr unsigned short kHyphenation = 1;
constexpr unsigned short kServiceTypes = 4;
// Indexed by capability number, with an empty entry at 0 so that the names start at 1: number 5
// prints CaseSensitiveSpellCheck. ListProvider tests against the length, 11, as a literal, so the
// two must change together.
const char *const kCapabilityNames[] = {"",
                                        "IgnoreSingleCharacterWords",
                                        "IgnoreWordsAllUppercase",
                                        "IgnoreWordsWithNumbers",
                                        "IgnoreRomanNumerals",
                                        "CaseSensitiveSpellCheck",
                                        "IgnoreNumbers",
                                        "FindRepeatedWords",
                                        "ArabicStrictFinalYeh",
                                        "ArabicStrictAleefHamza",
                                        "FindUncapitalizedStartOfSentence"};

std::string Utf8(const LM_UniString &text) {
    std::ostringstream out;
    out << text;
    return out.str();
}

// Each newline becomes one space, which keeps the words on both sides apart and the length
// unchanged. A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (char &c : s) {
        if (c == '\n')
            c = ' ';
    }
    return s;
}

void ListProvider(LinguisticManager &manager, IProvider *provider) {
    std::cout << "  " << Utf8(provider->GetName()) << "\n";
    for (unsigned short type : provider->GetServiceTypeList()) {
        // A type without an entry in kServiceNames is passed over, since it would index past the
        // end of the array.
        if (type >= kServiceTypes)
            continue;
        // The manager names every language some provider offers for the type.
        const std::map<unsigned short, std::string> &names = manager.GetLanguageIndexList(type);
        std::cout << "    " << kServiceNames[type] << ":";
        // The provider gives language numbers and the manager's map turns them into names. A
        // language that the map does not hold is left out of the line.
        for (unsigned short language : provider->GetLanguageList(type)) {
            const auto name = names.find(language);
            if (name != names.end())
                std::cout << " " << name->second;
        }
        std::cout << "\n";
    }
    // An error while reading the options is printed as this provider's options line and goes no
    // further, so the providers after it are still listed.
    try {
        const std::set<unsigned short> &capabilities = provider->GetCapabilitySet();
        if (!capabilities.empty()) {
            std::cout << "    options:";
            for (unsigned short id : capabilities)
                std::cout << " " << (id < 11 ? kCapabilityNames[id] : "?");
            std::cout << "\n";
        }
    } catch (const LM_exception &e) {
        std::cout << "    options: error " << e.ErrorCode() << " " << e.what() << "\n";
    }
}

// The misspelled words of the text with the first proposals, and the breaks of its long words.
void CheckWith(LinguisticManager &manager, IProvider *provider, const std::string &text) {
    const LM_UniString units(text);
    std::cout << "\n" << Utf8(provider->GetName()) << ":\n";
    // One tokenizer holds the text for both the spelling and the hyphenation below. It is given
    // back with Release rather than delete, and being declared after units it goes before them.
    std::unique_ptr<ITokenizer, void (*)(ITokenizer *)> tokenizer(
        ITokenizer::createInstance("en_US"), [](ITokenizer *t) { t->Release(); });
    tokenizer->SetText(units.c_str(), unsigned(units.length()));
    try {
        // A null service is not an error here: the block is skipped, and unique_ptr does not call
        // its deleter on null.
        std::unique_ptr<ISpellingService, void (*)(ISpellingService *)> speller(
            ISpellingService::createInstance(provider, "en_US"),
            [](ISpellingService *s) { s->Release(); });
        if (speller) {
            std::vector<TokenRange> misspelled;
            // Fills the vector with ranges, not words. GetTokenText turns a range back into its
            // word, so it has to be asked of the same tokenizer that CheckText went through.
            speller->CheckText(tokenizer.get(), misspelled);
            for (const TokenRange &range : misspelled) {
                const LM_UniString word = tokenizer->GetTokenText(range);
                std::cout << "  " << Utf8(word) << " ->";
                // May be null, which counts as no proposals. Otherwise it is released by hand,
                // after the loop, because the iterators belong to it. At most three proposals are
                // printed.
                ISpellCheckedWord *proposals = speller->GetSuggestions(word);
                int shown = 0;
                if (proposals) {
                    for (auto it = proposals->begin(); it != proposals->end() && shown < 3;
                         ++it, ++shown)
                        std::cout << " " << Utf8(*it);
                    proposals->Release();
                }
                std::cout << (shown == 0 ? " (no proposals)" : "") << "\n";
            }
            // A word of the user's own, accepted at once through the user dictionary in front.
            const LM_UniString own("quorlexian");
            // Taken before the dictionary is made, so that the two verdicts printed below differ
            // only by the added word. The second is asked of the same speller, which is not
            // created again.
            const bool before = speller->IsWord(own);
            IDictionary *dictionary =
                manager.CreateUserDictionary(LM_UniString(), LocaleToLanguageId("en_US"), false);
            dictionary->GetAddedWords()->AddWord(own);
            std::cout << "  \"quorlexian\" " << (before ? "accepted" : "rejected")
                      << "; after adding it to a user dictionary: "
                      << (speller->IsWord(own) ? "accepted" : "rejected") << "\n";
            // Given back before CheckWith runs for the next provider, which makes a dictionary of
            // its own for the same test.
            manager.DeleteUserDictionary(dictionary);
        }
    } catch (const LM_exception &e) {
        std::cout << "  spelling: error " << e.ErrorCode() << " " << e.what() << "\n";
    }
    // The provider was chosen for its English spelling, which says nothing about hyphenation. It
    // must list both the hyphenation service and en_US for it; otherwise the function ends here
    // without printing anything more.
    const std::vector<unsigned short> &services = provider->GetServiceTypeList();
    const std::vector<unsigned short> &hyphenated = provider->GetLanguageList(kHyphenation);
    if (std::find(services.begin(), services.end(), kHyphenation) == services.end() ||
        std::find(hyphenated.begin(), hyphenated.end(), LocaleToLanguageId("en_US")) ==
            hyphenated.end())
        return;
    // A try block of its own, so a failure in spelling does not keep hyphenation from being shown,
    // and a failure here does not stop the providers that follow.
    try {
        std::unique_ptr<IHyphenService, void (*)(IHyphenService *)> hyphenator(
            IHyphenService::createInstance(provider, "en_US"),
            [](IHyphenService *h) { h->Release(); });
        if (hyphenator) {
            std::vector<TokenHyphenation> breaks;
            hyphenator->HyphenateText(tokenizer.get(), breaks);
            std::cout << "  hyphenation:";
            for (const TokenHyphenation &token : breaks) {
                // Only words of 11 units or more that have at least one break are shown, which
                // keeps the line short.
                if (token.range.length < 11 || token.points.empty())
                    continue;
                const LM_UniString word = tokenizer->GetTokenText(token.range);
                std::string shown;
                // Index of the next break not yet printed. It moves on only when its position is
                // reached, so the points have to come in ascending order.
                std::size_t next = 0;
                for (unsigned long i = 0; i < word.length(); ++i) {
                    shown += Utf8(LM_UniString(word.c_str() + i, 1));
                    // A position names the unit before the break, so the hyphen follows that unit.
                    // Positions 1 and 5 in "hyphenation" give "hy-phen-ation".
                    if (next < token.points.size() && token.points[next].position == i) {
                        shown += "-";
                        ++next;
                    }
                }
                std::cout << " " << shown;
            }
            std::cout << "\n";
        }
    } catch (const LM_exception &e) {
        std::cout << "  hyphenation: error " << e.ErrorCode() << " " << e.what() << "\n";
    }
}

} // namespace

int main(int argc, char **argv) {
    // All three arguments are required. A wrong count ends with status 2, apart from the 1 used
    // for library errors.
    if (argc != 4) {
        std::cerr << "usage: plugins-demo <host plug-in folder> <shared data folder> <text>\n";
        return 2;
    }
    try {
        // The library's paths are absolute.
        const std::string plugIns = std::filesystem::absolute(argv[1]).string();
        const std::string root = std::filesystem::absolute(argv[2]).string();
        LinguisticManager manager(nullptr, LM_FileSpec(root.c_str()), LM_FileSpec(plugIns.c_str()));
        // A copy of the list, but the pointers in it are the manager's: they are not freed here
        // and are used only while the manager exists.
        const std::list<IProvider *> providers = manager.GetProviderList();
        std::cout << "Providers, in priority order (plug-ins of " << argv[1] << "):\n";
        for (IProvider *provider : providers)
            ListProvider(manager, provider);
        // Read once and passed to every check, so all providers work on the same text.
        const std::string text = ReadText(argv[3]);
        std::cout << "\nSpelling and hyphenation of " << argv[3] << " with each provider:\n";
        const LanguageIndex english = LocaleToLanguageId("en_US");
        for (IProvider *provider : providers) {
            // Providers that do not list English for spelling appear in the listing above but are
            // not run on the text, even if they hyphenate English.
            const std::vector<unsigned short> &languages = provider->GetLanguageList(kSpelling);
            if (std::find(languages.begin(), languages.end(), english) != languages.end())
                CheckWith(manager, provider, text);
        }
    } catch (const LM_exception &e) {
        // Reached by errors outside CheckWith's own handlers, such as one from setting up the
        // manager. Those handlers print spelling and hyphenation errors and let the run go on, so
        // such errors alone still end with status 0.
        std::cerr << "plugins-demo: " << e.ErrorCode() << " " << e.what() << "\n";
        return 1;
    }
    return 0;
}
