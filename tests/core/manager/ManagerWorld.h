#pragma once
// The process that the linguistic-manager tests run in: a user data folder, a system data
// folder whose default root is also the shared data root the managers are given, and a
// registry whose built-in provider, plug-ins and extended plug-ins are fakes:
//   "Meridian"             spelling, hyphenation and thesaurus of en_US and de_DE, and
//                          hyphenation alone of nl_NL;
//   "User Dictionary Only" spelling, hyphenation and user dictionaries of en_US (a plug-in);
//   "Thrower"              spelling of sv_SE, whose factories throw what the test chooses;
//   "Scriptwell"           spelling of it_IT, an extended plug-in.
// fr_FR is known to the registry and offered by no provider. Include it in one file of a test
// program and register ManagerEnvironment there; nothing loads the providers before a test
// asks for them.

#include "FakeBuiltInSeams.h"
#include "IServiceFactory.h"
#include "LanguageLocaleTable.h"
#include "core/ProviderLoadSeams.h"
#include "core/ProviderManager.h"
#include "core/TempFiles.h"
#include "support/FakeProvider.h"
#include "support/TestSupport.h"
#include "userdict/DictionaryManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

namespace quorlex::test {

// What a provider's spelling factories throw.
enum class Throw { Nothing, BadAlloc, RuntimeError, Int };

// A fake provider that remembers the dictionary usage its factories were last asked for, and
// whose spelling factories throw what the test chooses.
class WorldProvider : public FakeProvider {
public:
    explicit WorldProvider(const std::string &name) : FakeProvider(name) {}
    SpellingService *CreateSpellingService(unsigned short language, unsigned short mode) override {
        spellingMode = mode;
        Raise();
        return FakeProvider::CreateSpellingService(language, mode);
    }
    SpellingService *CreateSpellingService(std::string const &locale,
                                           unsigned short mode) override {
        spellingMode = mode;
        Raise();
        return FakeProvider::CreateSpellingService(locale, mode);
    }
    HyphenService *CreateHyphenationService(std::string const &locale,
                                            unsigned short mode) override {
        hyphenationMode = mode;
        return FakeProvider::CreateHyphenationService(locale, mode);
    }
    Throw what = Throw::Nothing;
    unsigned short spellingMode = 0, hyphenationMode = 0;

private:
    void Raise() const {
        switch (what) {
        case Throw::Nothing:
            return;
        case Throw::BadAlloc:
            throw std::bad_alloc();
        case Throw::RuntimeError:
            throw std::runtime_error("thrown by the provider");
        case Throw::Int:
            throw 7;
        }
    }
};

constexpr unsigned short kEnglish = 2;
constexpr unsigned short kGerman = 3;
constexpr unsigned short kFrench = 4;
constexpr unsigned short kItalian = 6;
constexpr unsigned short kSwedish = 8;
constexpr unsigned short kDutch = 11;

struct ManagerWorld {
    TempDir root;
    std::string user, system, shared, userDictionaries;
    // The built-in fake stays the world's; the plug-in fakes are the registry's once loaded.
    std::unique_ptr<WorldProvider> builtInProvider;
    WorldProvider *meridian = nullptr;
    WorldProvider *userDictionaryOnly = nullptr;
    WorldProvider *thrower = nullptr;
    FakeProvider *scriptwell = nullptr;
    bool plugInsHanded = false;
    bool extendedHanded = false;

    static ManagerWorld &Get() {
        static ManagerWorld *world = new ManagerWorld();
        return *world;
    }
    static void Destroy() { delete &Get(); }

    LM_FileSpec SharedRoot() const { return LM_FileSpec(shared.c_str()); }

private:
    ManagerWorld() {
        user = root.file("user");
        system = root.file("system");
        shared = system + "/Tavro/Linguistics/10.0";
        userDictionaries = user + "/Tavro/Linguistics/UserDictionaries";
        // A root with providers' data, whose missing offers fail with the plain -201.
        std::filesystem::create_directories(shared + "/Providers");
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        setenv("XDG_DATA_DIRS", system.c_str(), 1);

        builtInProvider.reset(new WorldProvider("Meridian"));
        meridian = builtInProvider.get();
        for (unsigned short type : {0, 1, 2}) {
            meridian->AddService(type);
            meridian->AddLanguageNumber(type, kEnglish).AddLanguageNumber(type, kGerman);
        }
        meridian->AddLanguageNumber(1, kDutch);
        meridian->AcceptWords({"house", "Haus"});
        meridian->SetSpellingSuggestions("hous", {"house"});
        userDictionaryOnly = new WorldProvider(ProviderManager::kUserDictionaryOnlyName);
        for (unsigned short type : {0, 1, 3}) {
            userDictionaryOnly->AddService(type);
            userDictionaryOnly->AddLanguageNumber(type, kEnglish);
        }
        thrower = new WorldProvider("Thrower");
        thrower->AddService(0).AddLanguageNumber(0, kSwedish);
        scriptwell = new FakeProvider("Scriptwell");
        scriptwell->AddService(0).AddLanguageNumber(0, kItalian);

        FakeProvider *builtIn = meridian;
        ProviderLoadSeams seams =
            FakeBuiltInSeams([builtIn]() -> IServiceFactory * { return builtIn; },
                             {kEnglish, kGerman, kFrench, kItalian, kSwedish, kDutch});
        seams.loadPlugIns = [this](std::list<IProvider *> &providers, const FileURL &base,
                                   bool extended) {
            if (extended) {
                if (!extendedHanded)
                    providers.push_back(scriptwell);
                extendedHanded = true;
            } else if (base.GetPath() == shared && !plugInsHanded) {
                providers.push_back(userDictionaryOnly);
                providers.push_back(thrower);
                plugInsHanded = true;
            }
        };
        SetProviderLoadSeams(seams);
    }
};

class ManagerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ManagerWorld::Get(); }
    void TearDown() override {
        ManagerWorld &world = ManagerWorld::Get();
        // The registry takes the plug-ins when it loaded from the world's root; the rest stay
        // the world's.
        DictionaryManager::Reset();
        ProviderManager::Reset();
        ResetProviderLoadSeams();
        if (!world.plugInsHanded) {
            delete world.userDictionaryOnly;
            delete world.thrower;
        }
        if (!world.extendedHanded)
            delete world.scriptwell;
        ManagerWorld::Destroy();
        std::error_code ignored;
        std::filesystem::remove_all(TempFolderPathIn("/tmp/"), ignored);
    }
};

} // namespace quorlex::test
