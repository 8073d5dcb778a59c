#pragma once
// The process that the dictionary-manager tests run in: a user data folder holding the
// user-dictionary folder with the sub-folders "Medical" and "Broken" (whose de_DE folder cannot
// be made), a shared data folder with a product-name list, a registry whose built-in provider
// and plug-in are fakes, and a dictionary service for those fakes that makes an engine-side copy
// of every user dictionary, as providers do. Include it in one file of a test program and
// register the environment there.

#include "LanguageLocaleTable.h"
#include "UserDictTestSupport.h"
#include "core/DictionaryServiceSeams.h"
#include "core/ProviderLoadSeams.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "core/TempFiles.h"
#include "support/FakeProvider.h"
#include "support/RecordingUserDictionaryService.h"
#include "support/TestSupport.h"
#include "userdict/DictionaryManager.h"
#include "userdict/UserDictionarySet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace quorlex::test {

// A dictionary service that copies every dictionary of its two sets into a recording copy and
// tells what it is asked.
class CopyingDictionaryService : public DictionaryService {
public:
    CopyingDictionaryService(IProvider *provider, IDictionarySet *user, IDictionarySet *neutral)
        : DictionaryService(provider), language(user ? user->GetLanguage() : 0), user(user),
          neutral(neutral) {
        for (IDictionarySet *set : {user, neutral})
            if (set)
                for (auto it = set->Begin(); it != set->End(); ++it)
                    Copy(*it);
    }
    ~CopyingDictionaryService() override {
        DictionaryManager *manager = DictionaryManager::GetInstance();
        for (auto &entry : copies) {
            if (manager)
                manager->DetachUserDictionaryService(entry.second, entry.first);
            delete entry.second;
        }
    }
    RecordingUserDictionaryService *Copy(IDictionary *dictionary) {
        auto *copy = new RecordingUserDictionaryService(this);
        try {
            DictionaryManager::GetInstance()->AttachUserDictionaryService(copy, dictionary);
        } catch (...) {
            delete copy;
            throw;
        }
        copies[dictionary] = copy;
        return copy;
    }
    unsigned short GetLanguage() override { return language; }
    void Reload() override { ++reloads; }
    void NotifyListeners(unsigned const &event) override {
        events.push_back(event);
        DictionaryService::NotifyListeners(event);
    }
    void RemoveDictionary(IDictionary *dictionary) override {
        removed.push_back(dictionary);
        auto found = copies.find(dictionary);
        if (found == copies.end())
            return;
        delete found->second;
        copies.erase(found);
    }

    unsigned short language;
    IDictionarySet *user, *neutral;
    std::map<IDictionary *, RecordingUserDictionaryService *> copies;
    unsigned reloads = 0;
    std::vector<unsigned> events;
    std::vector<IDictionary *> removed;
};

// The folders and fakes of the process, made once.
struct UserDictWorld {
    TempDir root;
    std::string userRoot, sharedRoot, dictionaries;
    // The built-in provider stays the world's; the registry owns the plug-in providers.
    std::unique_ptr<FakeProvider> builtIn{new FakeProvider("Meridian")};
    FakeProvider *meridian = builtIn.get();
    FakeProvider *plugIn = nullptr;
    // The provider over the compiled-in plug-in, the world's until the registry asks for it.
    std::unique_ptr<FakeProvider> pendingUserDictionaryPlugIn{new FakeProvider("VemoUDPlugin")};
    FakeProvider *userDictionaryPlugIn = pendingUserDictionaryPlugIn.get();
    // How often the plug-in dictionary service seam was asked.
    int plugInServices = 0;

    static UserDictWorld &Get() {
        static UserDictWorld *world = new UserDictWorld();
        return *world;
    }
    static void Destroy() { delete &Get(); }

    // The dictionary service every fake provider makes.
    static boost::shared_ptr<DictionaryService> Copying(IProvider *provider, IDictionarySet *user,
                                                        IDictionarySet *neutral) {
        return boost::shared_ptr<DictionaryService>(
            new CopyingDictionaryService(provider, user, neutral));
    }

private:
    UserDictWorld() {
        userRoot = root.file("user");
        sharedRoot = root.file("shared");
        dictionaries = userRoot + "/Tavro/Linguistics/UserDictionaries";
        std::filesystem::create_directories(dictionaries + "/Medical");
        std::filesystem::create_directories(dictionaries + "/Broken");
        std::filesystem::create_symlink(root.file("nowhere"), dictionaries + "/Broken/de_DE");
        std::filesystem::create_directories(sharedRoot + "/Providers/Tavro");
        WriteBytes(sharedRoot + "/Providers/Tavro/Products.txt", "Tavrix\nWordhoard\n");
        setenv("XDG_DATA_HOME", userRoot.c_str(), 1);

        meridian->AddService(kServiceTypeSpelling)
            .AddLanguageNumber(kServiceTypeSpelling, kEnglish)
            .AddLanguageNumber(kServiceTypeSpelling, kGerman);
        plugIn = new FakeProvider("Lexhaus");
        plugIn->AddService(kServiceTypeSpelling)
            .AddLanguageNumber(kServiceTypeSpelling, kLanguageNeutral);
        for (FakeProvider *fake : {meridian, plugIn, userDictionaryPlugIn})
            fake->SetDictionaryServiceMaker([fake](IDictionarySet *user, IDictionarySet *neutral) {
                return Copying(fake, user, neutral);
            });

        ProviderLoadSeams seams = DefaultProviderLoadSeams();
        FakeProvider *builtInProvider = meridian;
        seams.getMeridianProvider = [builtInProvider]() -> IServiceFactory * {
            return builtInProvider;
        };
        seams.getMeridianLanguageTables = [](std::map<unsigned short, std::string> &names,
                                             std::map<std::string, unsigned short> &numbers,
                                             LanguageAliasTable &aliases) {
            names.clear();
            numbers.clear();
            aliases.clear();
            for (unsigned short number : {kEnglish, kGerman, kFrench, kGerman1901}) {
                names[number] = LanguageIdToLocale(number);
                numbers[LanguageIdToLocale(number)] = number;
            }
        };
        FakeProvider *lexhaus = plugIn;
        seams.loadPlugIns = [lexhaus](std::list<IProvider *> &providers, const FileURL &,
                                      bool extended) {
            static bool handed = false;
            if (!extended && !handed) {
                handed = true;
                providers.push_back(lexhaus);
            }
        };
        seams.createUserDictionaryPlugInProvider = [this]() -> IServiceFactory * {
            return pendingUserDictionaryPlugIn.release();
        };
        SetProviderLoadSeams(seams);
        ProviderManager::GetInstance()->SetRootFolder(FileURL(sharedRoot));
        // The registry takes the plug-in fakes over now, and deletes them when it goes.
        ProviderManager::GetInstance()->GetProviders();

        DictionaryServiceSeams services = DefaultDictionaryServiceSeams();
        services.isMeridianProvider = [builtInProvider](IProvider *provider) {
            return provider == builtInProvider;
        };
        services.createPlugInDictionaryService = [this](IProvider *provider,
                                                        const std::string &locale) {
            ++plugInServices;
            EXPECT_EQ(locale, "lang_neutral");
            return Copying(provider, nullptr, nullptr);
        };
        SetDictionaryServiceSeams(services);
    }
};

// Makes the world before the first test and tears the library's singletons down after the
// last, so that nothing is left.
class UserDictEnvironment : public ::testing::Environment {
public:
    void SetUp() override { UserDictWorld::Get(); }
    void TearDown() override {
        DictionaryManager::Reset();
        ProviderManager::Reset();
        ResetProviderLoadSeams();
        ResetDictionaryServiceSeams();
        UserDictWorld::Destroy();
        // Temporary dictionaries made the process's temporary folder.
        std::error_code ignored;
        std::filesystem::remove_all(TempFolderPathIn("/tmp/"), ignored);
    }
};

} // namespace quorlex::test
