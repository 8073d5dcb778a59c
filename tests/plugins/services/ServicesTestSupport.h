#pragma once
// What the tests of the plug-in services share: plug-in providers over bundles of the fake
// plug-in, made once per program and kept (the dictionary manager caches dictionary services by
// provider for the whole thread), and temporary user dictionaries that go again with the test.

#include "../PlugInTestEnvironment.h"
#include "../PlugInTestSupport.h"

#include "IDictionary.h"
#include "IWordList.h"
#include "LanguageLocaleTable.h"
#include "core/ProviderManager.h"
#include "plugins/PlugInManager.h"
#include "plugins/PlugInProvider.h"
#include "userdict/DictionaryManager.h"
#include "userdict/UserDictionary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace plugin_test {

inline const quorlex::LanguageIndex kEnglish = quorlex::LocaleToLanguageId("en_US");
inline const quorlex::LanguageIndex kGerman = quorlex::LocaleToLanguageId("de_DE");
inline const quorlex::LanguageIndex kFrench = quorlex::LocaleToLanguageId("fr_FR");

struct KeptProvider {
    quorlex::PlugInProvider *provider = nullptr;
    fakeplugin::Script *script = nullptr;
};

// The plug-in folder of the shared data root, where the program's bundles are made before the
// registry loads its providers (user dictionaries tell the listed providers of their changes).
inline std::string PlugInFolder() { return g_dataFolders.Root() + "/Providers/Plugins2"; }

// A plug-in with spelling, hyphenation and thesaurus for en_US, de_DE and fr_FR and no user
// dictionaries of its own: its services use the compiled-in plug-in's (the foreign case).
inline std::vector<std::string> ForeignLines() {
    return {"QVPlugInServices:array = SpellingService, HyphenationService, ThesaurusService",
            "QVPlugInLanguages/SpellingService:array = en_US, de_DE, fr_FR",
            "QVPlugInLanguages/HyphenationService:array = en_US, de_DE, fr_FR",
            "QVPlugInLanguages/ThesaurusService:array = en_US, de_DE",
            "QVPlugInCapabilities:array ="};
}

// A plug-in of every service with an option, for plug-ins that fail in every way a plug-in can.
inline std::vector<std::string> HostileLines() {
    return {"QVPlugInServices:array = SpellingService, HyphenationService, ThesaurusService, "
            "UserDictionaryService",
            "QVPlugInLanguages/SpellingService:array = en_US",
            "QVPlugInLanguages/HyphenationService:array = en_US",
            "QVPlugInLanguages/ThesaurusService:array = en_US",
            "QVPlugInLanguages/UserDictionaryService:array = lang_neutral",
            "QVPlugInLanguages/UserDictionaryHyphenationService:array = lang_neutral",
            "QVPlugInCapabilities:array = IgnoreNumbers"};
}

// The same with user dictionaries of its own for every language (the own case).
inline std::vector<std::string> OwnLines() {
    return {"QVPlugInServices:array = SpellingService, HyphenationService, UserDictionaryService",
            "QVPlugInLanguages/SpellingService:array = en_US, de_DE, fr_FR",
            "QVPlugInLanguages/HyphenationService:array = en_US, de_DE, fr_FR",
            "QVPlugInLanguages/UserDictionaryService:array = lang_neutral",
            "QVPlugInLanguages/UserDictionaryHyphenationService:array = lang_neutral",
            "QVPlugInCapabilities:array ="};
}

// Makes a fake bundle named name in the plug-in folder; each bundle has its own copy of the
// fake module, so its own script.
inline void MakeListedBundle(const std::string &name, const std::vector<std::string> &lines) {
    static int types = 0;
    char typeId[40];
    std::snprintf(typeId, sizeof typeId, "5A0E0F00-0000-4000-8000-%012X", 0x100 + ++types);
    std::filesystem::create_directories(PlugInFolder());
    std::vector<std::string> all = FakeTypeLines(typeId);
    all.push_back("QVPlugInName = " + name);
    all.push_back("QVPlugInVersion = 1");
    all.insert(all.end(), lines.begin(), lines.end());
    EXPECT_TRUE(MakeFakeBundle(PlugInFolder() + "/" + name + ".bundle", all));
}

// The listed provider of that name, with the script of its bundle (made from the bundle's
// name, which is the provider's own name but for "User Dictionary Only").
inline KeptProvider ListedProvider(const std::string &name, const std::string &bundle = "") {
    KeptProvider found;
    for (quorlex::IProvider *p : quorlex::ProviderManager::GetInstance()->GetProviders()) {
        if (Utf8(p->GetName()) == name)
            found.provider = dynamic_cast<quorlex::PlugInProvider *>(p);
    }
    found.script = ScriptOf(PlugInFolder() + "/" + (bundle.empty() ? name : bundle) + ".bundle");
    EXPECT_TRUE(found.provider && found.script) << name;
    return found;
}

// A temporary user dictionary of a language in the calling thread's set, active, deleted with
// the object.
class TempUserDictionary {
public:
    explicit TempUserDictionary(quorlex::LanguageIndex language)
        : dictionary(quorlex::DictionaryManager::GetInstance()->CreateUserDictionary(language)) {
        EXPECT_NE(dictionary, nullptr);
    }
    ~TempUserDictionary() {
        if (dictionary)
            quorlex::DictionaryManager::GetInstance()->DeleteUserDictionary(dictionary);
    }
    TempUserDictionary(const TempUserDictionary &) = delete;
    TempUserDictionary &operator=(const TempUserDictionary &) = delete;

    void Add(const std::string &word) { dictionary->GetAddedWords()->AddWord(Uni(word)); }
    void Exclude(const std::string &word) { dictionary->GetExcludedWords()->AddWord(Uni(word)); }
    void Pair(const std::string &misspelling, const std::string &correction) {
        quorlex::UserDictionary::AddWordPair(dictionary, Uni(misspelling), Uni(correction));
    }
    quorlex::IDictionary *get() const { return dictionary; }

private:
    quorlex::IDictionary *dictionary;
};

inline std::vector<std::string> Utf8(const std::vector<quorlex::LM_UniString> &texts) {
    std::vector<std::string> out;
    for (const auto &text : texts)
        out.push_back(plugin_test::Utf8(text));
    return out;
}

} // namespace plugin_test
