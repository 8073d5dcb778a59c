#pragma once
// Shared by the test programs of the operating system's provider: the process they run in (a
// user data folder of their own, since the provider's services take their dictionary services
// from the user-dictionary manager, and a private frameworks folder of their own), the names
// of the provider's languages in the registry, and the test-only counters of the scripted
// framework (fixtures/ScriptedOrthovane.cpp).

#include "LM_DictUseType.h"
#include "LM_UniString.h"
#include "LanguageLocaleTable.h"
#include "SpellingService.h"
#include "core/ProviderManager.h"
#include "platform/Bundle.h"
#include "platform/PrivateFrameworks.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "support/TestSupport.h"
#include "userdict/DictionaryManager.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

namespace quorlex::test {

class OSXTestEnvironment : public ::testing::Environment {
public:
    explicit OSXTestEnvironment(std::string frameworks_) : frameworks(std::move(frameworks_)) {}
    void SetUp() override {
        folder = std::make_unique<TempDir>();
        setenv("XDG_DATA_HOME", folder->file("user").c_str(), 1);
        setenv("HOME", folder->path().c_str(), 1);
        platform::SetPrivateFrameworksFolderForTesting(frameworks);
    }
    void TearDown() override {
        DictionaryManager::Reset();
        ProviderManager::Reset();
        folder.reset();
    }

private:
    const std::string frameworks;
    std::unique_ptr<TempDir> folder;
};

// The library's numbers of the provider's ten languages, and of one it lacks.
inline const LanguageIndex kEnglishUS = LocaleToLanguageId("en_US");
inline const LanguageIndex kGermanDE = LocaleToLanguageId("de_DE");
inline const LanguageIndex kFrenchFR = LocaleToLanguageId("fr_FR");
inline const LanguageIndex kSpanishES = LocaleToLanguageId("es_ES");
inline const LanguageIndex kItalianIT = LocaleToLanguageId("it_IT");
inline const LanguageIndex kEnglishGB = LocaleToLanguageId("en_GB");
inline const LanguageIndex kSwedishSE = LocaleToLanguageId("sv_SE");
inline const LanguageIndex kDutchNL = LocaleToLanguageId("nl_NL");
inline const LanguageIndex kPortuguesePT = LocaleToLanguageId("pt_PT");
inline const LanguageIndex kPortugueseBR = LocaleToLanguageId("pt_BR");
inline const LanguageIndex kDanishDK = LocaleToLanguageId("da_DK");
// The ten in ascending order of their numbers.
inline const std::vector<LanguageIndex> kProviderLanguages = {
    kEnglishUS, kGermanDE,  kFrenchFR, kSpanishES,    kItalianIT,
    kEnglishGB, kSwedishSE, kDutchNL,  kPortuguesePT, kPortugueseBR};

// The registry's names of the provider's ten languages, which the built-in provider registers
// in a full installation; a registry made anew lacks them again.
inline void RegisterProviderLanguages() {
    for (LanguageIndex language : kProviderLanguages)
        ProviderManager::GetInstance()->RegisterLanguage(LanguageIdToLocale(language));
}

inline LM_UniString Word(const std::u16string &text) {
    return LM_UniString(reinterpret_cast<const unsigned short *>(text.c_str()),
                        (unsigned long)text.size());
}

inline std::u16string Text(const LM_UniString &word) {
    return std::u16string(reinterpret_cast<const char16_t *>(word.data()), word.length());
}

// Tests of the provider's services: the registry knows the provider's languages.
class OSXServiceTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterProviderLanguages(); }
    static OSXBuildinLinguisticServiceProvider *Provider() {
        return OSXBuildinLinguisticServiceProvider::GetInstance();
    }
    // A spelling service of the language (a failure is reported, the null returned).
    static std::unique_ptr<SpellingService> Service(unsigned short language) {
        std::unique_ptr<SpellingService> service(
            Provider()->CreateSpellingService(language, kDictUseMainAndUser));
        EXPECT_NE(service, nullptr) << "no service in " << LanguageIdToLocale(language);
        return service;
    }
};

// A counter of the scripted framework in the folder, reached through a second bundle object
// for the framework's folder, which gets the module the library loaded (or loads it); -1 when
// there is none.
inline int ScriptedCounter(const std::string &frameworks, const char *name) {
    static std::shared_ptr<platform::Bundle> bundle =
        platform::Bundle::Open(frameworks + "/Orthovane.framework");
    auto counter =
        reinterpret_cast<int (*)()>(bundle ? bundle->FunctionPointerForName(name) : nullptr);
    return counter ? counter() : -1;
}

} // namespace quorlex::test
