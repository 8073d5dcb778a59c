// A host of the installed library, as docs/hosts-guide.md writes one: a manager on the default
// shared data root (or the one --root names, relative paths taken from the working folder), its
// providers, and a word checked through the default provider.
// Usage: host [--root FOLDER] [--provider NAME]... [--spell LOCALE GOOD BAD]...
// Fails unless every named provider is listed, and, for each --spell, GOOD is accepted and BAD
// is not. Without arguments it only splits a text into words (no data needed).
#include "IProvider.h"
#include "ITokenizer.h"
#include "LM_LinguisticService.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LinguisticManager.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Spelling {
    std::string locale, good, bad;
};

bool SplitsWords() {
    quorlex::LM_UniString text("two words");
    quorlex::ITokenizer *tokenizer = quorlex::ITokenizer::createInstance("en_US");
    tokenizer->SetText(text.c_str(), unsigned(text.length()));
    int count = 0;
    quorlex::TokenRange range;
    while (tokenizer->NextToken(range))
        ++count;
    tokenizer->Release();
    return count == 2;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> providers;
    std::vector<Spelling> spellings;
    const char *root = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else if (std::strcmp(argv[i], "--provider") == 0 && i + 1 < argc) {
            providers.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--spell") == 0 && i + 3 < argc) {
            spellings.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
            i += 3;
        } else {
            std::cerr << "usage: " << argv[0]
                      << " [--provider NAME]... [--spell LOCALE GOOD BAD]...\n";
            return 2;
        }
    }
    if (!SplitsWords()) {
        std::cout << "the tokenizer did not find two words\n";
        return 1;
    }
    int failures = 0;
    try {
        std::unique_ptr<quorlex::LinguisticManager> made =
            root ? std::make_unique<quorlex::LinguisticManager>(nullptr, quorlex::LM_FileSpec(root))
                 : std::make_unique<quorlex::LinguisticManager>();
        quorlex::LinguisticManager &manager = *made;
        std::set<std::string> listed;
        std::cout << "providers:";
        for (quorlex::IProvider *provider : manager.GetProviderList()) {
            std::ostringstream text;
            text << provider->GetName();
            const std::string name = text.str();
            listed.insert(name);
            std::cout << " \"" << name << "\"";
        }
        std::cout << "\n";
        for (const std::string &name : providers) {
            if (!listed.count(name)) {
                std::cout << "provider \"" << name << "\" is not listed\n";
                ++failures;
            }
        }
        for (const Spelling &s : spellings) {
            quorlex::LM_LinguisticService *service =
                manager.CreateLinguisticService(nullptr, s.locale);
            const bool good = service->IsWord(quorlex::LM_UniString(s.good.c_str()));
            const bool bad = service->IsWord(quorlex::LM_UniString(s.bad.c_str()));
            manager.ReleaseLinguisticService(service);
            std::cout << s.locale << ": \"" << s.good << "\" " << (good ? "accepted" : "refused")
                      << ", \"" << s.bad << "\" " << (bad ? "accepted" : "refused") << "\n";
            if (!good || bad)
                ++failures;
        }
    } catch (const quorlex::LM_exception &e) {
        std::cout << "error " << e.ErrorCode() << " " << e.what() << "\n";
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
