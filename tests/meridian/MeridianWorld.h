// The process that the provider's end-to-end tests run in: a shared data root whose Meridian
// dictionary folder holds dictionaries our tools build from Debian's data (US English from
// wamerican and hyphen-en-us, optionally German from wngerman and hyphen-de), a user data
// folder for the user dictionaries, and the registry pointed at the root. Register it once
// per test program, before anything asks for a provider.
#pragma once

#include "core/ProviderManager.h"
#include "core/SpellingManager.h"
#include "meridian/MeridianProvider.h"
#include "meridian/MeridianTestData.h"
#include "userdict/DictionaryManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorlex::test {

// Builds the US English dictionaries into a Meridian dictionary folder.
inline bool BuildEnglishDictionaries(const std::string &folder) {
    const std::string words = "/usr/share/dict/american-english";
    return RunTool("wordfilter",
                   "--english-junk " + Quoted(words) + " " + Quoted(folder + "/words.txt")) &&
           RunTool("wordfilter", "--letters-only --lower --lengths 1-7 " +
                                     Quoted(folder + "/words.txt") + " " +
                                     Quoted(folder + "/short.txt")) &&
           BuildEnglishPhonetic(folder + "/usa.env") &&
           RunTool("mklex", "--phon " + Quoted(folder + "/usa.env") + " --name en_US " +
                                Quoted(folder + "/words.txt") + " " +
                                Quoted(folder + "/usa.lex")) &&
           RunTool("mkclx", "--language English " + Quoted(folder + "/short.txt") + " " +
                                Quoted(folder + "/usa.clx")) &&
           BuildEnglishHyphenation(folder + "/usa37.hyp") &&
           std::remove((folder + "/words.txt").c_str()) == 0 &&
           std::remove((folder + "/short.txt").c_str()) == 0;
}

// Builds the German dictionaries (reformed spelling) into a Meridian dictionary folder.
inline bool BuildGermanDictionaries(const std::string &folder) {
    return RunTool("mkphon", Quoted(SourceFile("tools/mkphon/german.rules")) + " " +
                                 Quoted(folder + "/grm.env")) &&
           RunTool("mklex", "--phon " + Quoted(folder + "/grm.env") +
                                " --name de_DE /usr/share/dict/ngerman " +
                                Quoted(folder + "/grm.lex")) &&
           RunTool("mkhyp",
                   "--lang grm /usr/share/hyphen/hyph_de_DE.dic " + Quoted(folder + "/grm.hyp"));
}

class MeridianWorld : public ::testing::Environment {
public:
    explicit MeridianWorld(bool withGerman = false) : withGerman(withGerman) {}

    static MeridianWorld &Get() { return *instance; }

    void SetUp() override {
        instance = this;
        root.reset(new TempDir);
        shared = root->file("shared");
        folder = shared + "/Providers/Meridian/11.00";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(root->file("user"));
        setenv("XDG_DATA_HOME", root->file("user").c_str(), 1);
        ASSERT_TRUE(BuildDictionaries());
        Prepare();
        ProviderManager::GetInstance()->SetRootFolder(FileURL(shared));
    }
    void TearDown() override {
        DictionaryManager::Reset();
        SpellingManager::Reset();
        ProviderManager::Reset();
        root.reset();
    }

    // Builds the dictionaries into the folder: English, and German when asked for.
    virtual bool BuildDictionaries() {
        return BuildEnglishDictionaries(folder) && (!withGerman || BuildGermanDictionaries(folder));
    }
    // What a test program adds to the dictionary folder before the provider scans it.
    virtual void Prepare() {}

    MeridianProvider *Provider() const { return MeridianProvider::GetInstance(); }
    std::string UserDictionaries() const {
        return root->file("user") + "/Tavro/Linguistics/UserDictionaries";
    }

    std::unique_ptr<TempDir> root;
    std::string shared;
    std::string folder;

private:
    bool withGerman;
    static inline MeridianWorld *instance = nullptr;
};

} // namespace quorlex::test
