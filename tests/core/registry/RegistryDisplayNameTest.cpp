// Display names through the registry: the user-interface language of a number, the fallback
// text "Unrecognized", the display-name folder of the root and provider names.

#include "RegistryTestSupport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace quorlex::test {
namespace {

// A display-name file: UTF-16 little-endian with a mark, CR LF line ends.
void WriteNames(const std::string &folder, const std::string &locale,
                const std::vector<std::pair<std::string, std::string>> &entries) {
    std::filesystem::create_directories(folder);
    // The mark goes out as the bytes FF FE, because the loop below writes the low byte first.
    std::wstring text(1, 0xFEFF);
    for (const auto &entry : entries)
        text += CStringToWString(("\"" + entry.first + "=" + entry.second + "\"\r\n").c_str(), 1);
    std::ofstream out(folder + "/DisplayLanguageNames." + locale + ".txt", std::ios::binary);
    // Only the low 16 bits of a unit are written: 0x30C9 becomes the bytes C9 30. A character
    // above 0xFFFF would be cut, so names passed in must stay below that.
    for (wchar_t unit : text) {
        out.put(static_cast<char>(unit & 0xFF));
        out.put(static_cast<char>((unit >> 8) & 0xFF));
    }
}

const std::string kLang = "$$$/Vemo/DisplayLanguageName/";

// The registry is one per process, so it is reset on both sides of a test; otherwise providers and
// languages of one test would show up in the next.
class RegistryDisplayNameTest : public ::testing::Test {
protected:
    void SetUp() override { ProviderManager::Reset(); }
    void TearDown() override {
        ProviderManager::Reset();
        ResetProviderLoadSeams();
    }
    // Languages 2 and 3 are en_US and de_DE. The loader is installed and the root folder set
    // before anything is asked, since the loading steps run at the first request.
    ProviderManager *Registry(const std::string &root) {
        loader.meridian = loader.Make("Meridian");
        loader.meridianLanguages = {2, 3};
        loader.hostPlugIns = {loader.Make("User Dictionary Only")};
        loader.Install();
        ProviderManager *registry = ProviderManager::GetInstance();
        registry->SetRootFolder(FileURL(root));
        return registry;
    }
    FakeLoader loader;
    TempDir root;
};

TEST_F(RegistryDisplayNameTest, NamesLanguagesInTheInterfaceLanguageOrSaysUnrecognized) {
    const std::string names = root.file("LanguageNames");
    WriteNames(names, "en_US", {{kLang + "de_DE", "German"}, {kLang + "en_US", "English"}});
    // This file has no en_US language key on purpose: the row that asks for language 2 in Japanese
    // needs the gap. Provider names have a key prefix of their own and end in the name in lower
    // case without spaces.
    WriteNames(names, "ja_JP",
               {{kLang + "de_DE", "ドイツ語"},
                {"$$$/Vemo/DisplayProviderName/userdictionaryonly", "ユーザ辞書のみ"}});
    // A broken file for de_DE: the reader's error reaches LookupDisplayName's caller.
    std::ofstream(names + "/DisplayLanguageNames.de_DE.txt") << "UTF-8 text";
    ProviderManager *registry = Registry(root.path());

    struct Case {
        const char *what;
        unsigned short language, ui;
        const char *expected;
    };
    // Row three traced: 62 leads to the ja_JP file, which lacks the key ending in en_US, so the
    // en_US file answers "English". Numbers 4 and 999 are registered by nothing in this setup,
    // which gives the fallback text before any file matters.
    const std::vector<Case> cases = {
        {"German in English", 3, 2, "German"},
        {"62 is Japanese although no provider offers it", 3, 62, "ドイツ語"},
        {"a key missing in the Japanese file falls back to English", 2, 62, "English"},
        {"60 has no file: English", 3, 60, "German"},
        {"an interface language nobody registered", 3, 4, "Unrecognized"},
        {"a language nobody registered", 999, 2, "Unrecognized"},
        {"a broken interface file", 2, 3, "Unrecognized"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8(registry->GetLanguageDisplayName(c.language, c.ui, 0)), c.expected);
    }
    // GetLanguageDisplayName turned the error of this same file into "Unrecognized" in the last
    // row; the lookup beneath it lets the error through.
    EXPECT_THROW(registry->LookupDisplayName("de_DE", "de_DE", 0), std::runtime_error);
    // The interface language is cut at its variant.
    EXPECT_EQ(Utf8(registry->LookupDisplayName("de_DE", "ja_JP@x", 0)), "ドイツ語");

    IProvider *meridian = loader.meridian;
    EXPECT_EQ(Utf8(meridian->GetLanguageDisplayName(3, 62)), "ドイツ語");
    EXPECT_EQ(Utf8(meridian->DisplayLocalizedName("ja_JP")), "Meridian");
    std::list<IProvider *> providers = registry->GetProviders();
    ASSERT_EQ(providers.size(), 2u);
    EXPECT_EQ(Utf8(providers.back()->DisplayLocalizedName("ja_JP")), "ユーザ辞書のみ");
    // The en_US file has no entry for this provider, so the last part of the key comes back, not
    // the provider's name.
    EXPECT_EQ(Utf8(providers.back()->DisplayLocalizedName("en_US")), "userdictionaryonly");
}

TEST_F(RegistryDisplayNameTest, PrefersTheNewerDisplayNameFolder) {
    WriteNames(root.file("LanguageNames"), "en_US", {{kLang + "de_DE", "Old German"}});
    WriteNames(root.file("LanguageNames2"), "en_US", {{kLang + "de_DE", "New German"}});
    ProviderManager *registry = Registry(root.path());
    EXPECT_EQ(Utf8(registry->GetLanguageDisplayName(3, 2, 0)), "New German");
}

} // namespace
} // namespace quorlex::test
