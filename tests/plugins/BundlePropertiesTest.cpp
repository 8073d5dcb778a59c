// Reading a plug-in bundle's properties: where reading stops, what stands for a value that does
// not fit, and that nothing of the file is taken unchecked.
#include <gtest/gtest.h>

#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"
#include "PlugInTestEnvironment.h"
#include "PlugInTestSupport.h"
#include "core/ErrorCodes.h"
#include "platform/Uuid.h"
#include "plugins/PlugInBundleProperties.h"
#include "plugins/PlugInManager.h"
#include "plugins/PlugInProvider.h"
#include "support/ServiceTestSupport.h"

#include <memory>

using namespace plugin_test;
using namespace quorlex;
using quorlex::test::Thrown;
using quorlex::test::ThrownBy;

namespace {

// The identifier that `Read` declares as the type of a fake bundle unless told not to, and that
// the provider must then report as its class identifier. It has to stay valid identifier text,
// since `Read` dereferences the parsed value without a check.
const std::string kType = "5A0E0F00-0000-4000-8000-00000000AB01";
const LanguageIndex kEnglish = LocaleToLanguageId("en_US");
const LanguageIndex kGerman = LocaleToLanguageId("de_DE");
typedef std::vector<unsigned short> Numbers;

// What a provider read from a bundle shows.
struct Reading {
    // Stays false when the manager returns a null provider. That is a different outcome from a
    // refusal, which leaves `Read` as an exception and yields no `Reading` at all.
    bool made = false;
    std::string name;
    bool hasClassId = false;
    bool update = false;
    bool blockBased = false;
    std::string baseName;
    std::string baseVersion;
    Numbers services;
    Numbers updateSpelling; // filled by an update's spelling languages once merged (not here)
    Numbers spelling;
    Numbers userDictionary;
    Numbers declaredForSpelling;
    Numbers declaredForHyphenation;
    std::vector<std::string> locales;
    std::set<unsigned short> capabilities;
};

// Writes the lines as a bundle in a temporary folder of its own, has the manager make a provider
// from it and copies the answers into plain values, so no case depends on files left by another.
// An exception from loading passes through to the caller, which is how tests get it with
// `ThrownBy`. With `withTypes` false the type lines are left out, and the caller supplies its own
// or none.
Reading Read(const std::vector<std::string> &lines, bool withTypes = true) {
    quorlex::test::TempDir dir;
    const std::string path = dir.file("Case.bundle");
    std::vector<std::string> all = withTypes ? FakeTypeLines(kType) : std::vector<std::string>();
    all.insert(all.end(), lines.begin(), lines.end());
    // `EXPECT`, not `ASSERT`: a fatal assertion returns without a value and would not compile in a
    // function that returns a `Reading`.
    EXPECT_TRUE(MakeFakeBundle(path, all));
    // Declared after `dir`, so the provider is destroyed before the temporary folder object on
    // every way out, including an exception.
    std::unique_ptr<PlugInProvider> provider =
        PlugInManager::GetInstance()->CreatePlugInProvider(FileURL(path));
    Reading r;
    // A null provider is a valid result here, not a failure. The fields keep their defaults, and
    // the caller judges by `made`.
    if (!provider)
        return r;
    r.made = true;
    r.name = Utf8(provider->GetName());
    r.hasClassId = provider->GetClassID() == platform::Uuid::Parse(kType)->Bytes();
    r.update = provider->IsUpdate();
    r.blockBased = provider->IsBlockBased();
    r.baseName = provider->GetBaseName();
    r.baseVersion = provider->GetBaseVersion();
    r.services = provider->GetServiceTypeList();
    r.spelling = provider->GetLanguageList(kServiceTypeSpelling);
    r.userDictionary = provider->GetLanguageList(kServiceTypeUserDictionary);
    r.declaredForSpelling = provider->GetDeclaredLanguageList(kUserDictionaryForSpelling);
    r.declaredForHyphenation = provider->GetDeclaredLanguageList(kUserDictionaryForHyphenation);
    // Taken as the provider gives them, in order and with repeats; tests compare the whole
    // sequence.
    provider->GetLanguageNames(r.locales);
    // The declared set, without asking the plug-in (the case bundles have no spelling here, or
    // the options are not synchronised yet).
    for (unsigned short id = 1; id <= 10; ++id) {
        try {
            // The answer itself is ignored, because an option may be declared and yet switched
            // off. Reaching the next line without an `LM_exception` is what counts as declared, so
            // the insert must come after the call.
            provider->IsCapabilityEnabled(id);
            r.capabilities.insert(id);
        } catch (const LM_exception &) {
        }
    }
    return r;
}

const std::string kLong(300, 'x'); // 300 UTF-8 bytes: more than the 255 a text may have
// Exactly at the limit, where `kLong` is past it: together they catch a bound that is off by one
// towards refusing a text that still fits.
const std::string kLongest(255, 'y');

TEST(BundleProperties, FollowTheTableOfKeys) {
    // The bundle from which the cases below are made by taking a key away or exchanging its line.
    // Each user-dictionary key has a different language, so the results show which key a language
    // came from.
    const std::vector<std::string> complete = {
        "QVPlugInName = Lexhaus",
        "QVPlugInVersion = 2.1",
        "QVPlugInServices:array = SpellingService, UserDictionaryService",
        "QVPlugInLanguages/SpellingService:array = en_US, de_DE",
        "QVPlugInLanguages/UserDictionaryService:array = en_US",
        "QVPlugInLanguages/UserDictionarySpellingService:array = lang_neutral",
        "QVPlugInLanguages/UserDictionaryHyphenationService:array = de_DE",
        "QVPlugInCapabilities:array = IgnoreNumbers, CaseSensitiveSpellCheck",
    };
    // Matches by prefix, so one call can drop several lines: "QVPlugInLanguages" removes all four
    // language lists, while "QVPlugInName" removes one line. A new key that begins with the name
    // of an existing one would be dropped along with it.
    auto without = [&](const std::string &key) {
        std::vector<std::string> lines;
        for (const std::string &line : complete) {
            if (line.compare(0, key.size(), key) != 0)
                lines.push_back(line);
        }
        return lines;
    };
    // Takes the lines by value and appends to the copy, so `complete` stays as it is for the next
    // case. To exchange a value, call `without` first, or the key stands in the bundle twice.
    auto with = [&](std::vector<std::string> lines, const std::string &line) {
        lines.push_back(line);
        return lines;
    };

    {
        SCOPED_TRACE("everything present");
        const Reading r = Read(complete);
        ASSERT_TRUE(r.made);
        EXPECT_EQ(r.name, "Lexhaus");
        EXPECT_TRUE(r.hasClassId);
        EXPECT_FALSE(r.update);
        EXPECT_EQ(r.services, (Numbers{kServiceTypeSpelling, kServiceTypeUserDictionary}));
        EXPECT_EQ(r.spelling, (Numbers{kEnglish, kGerman}));
        // Every declared user-dictionary language but "lang_neutral", whatever its sub-kind.
        EXPECT_EQ(r.userDictionary, (Numbers{kEnglish, kGerman}));
        // The general user-dictionary list counts for spelling as well: en_US comes from there and
        // "lang_neutral" from the spelling sub-kind. For hyphenation just de_DE is declared,
        // without the general en_US.
        EXPECT_EQ(r.declaredForSpelling, (Numbers{kEnglish, kLanguageNeutral}));
        EXPECT_EQ(r.declaredForHyphenation, Numbers{kGerman});
        // The lists are joined in the order of the services: en_US, de_DE for spelling, then
        // en_US, "lang_neutral" and de_DE from the three user-dictionary keys. Repeats are not
        // removed.
        EXPECT_EQ(r.locales,
                  (std::vector<std::string>{"en_US", "de_DE", "en_US", "lang_neutral", "de_DE"}));
        EXPECT_EQ(r.capabilities, (std::set<unsigned short>{kQVPCapabilityCaseSensitiveSpellCheck,
                                                            kQVPCapabilityIgnoreNumbers}));
    }
    {
        SCOPED_TRACE("no name: not loaded");
        // A missing name gives a null provider and no exception, unlike a missing class
        // identifier.
        EXPECT_FALSE(Read(without("QVPlugInName")).made);
    }
    {
        SCOPED_TRACE("a name that is no text: not loaded");
        EXPECT_FALSE(Read(with(without("QVPlugInName"), "QVPlugInName:integer = 7")).made);
    }
    {
        SCOPED_TRACE("a name too long for the buffer");
        const Reading r = Read(with(without("QVPlugInName"), "QVPlugInName = " + kLong));
        // An overlong name does not stop the loading. A fixed text replaces it, and the two
        // capabilities below show that reading went on to the last key.
        EXPECT_EQ(r.name, "Invalid plug-in name");
        EXPECT_EQ(r.capabilities.size(), 2u);
    }
    {
        SCOPED_TRACE("the longest name that fits");
        EXPECT_EQ(Read(with(without("QVPlugInName"), "QVPlugInName = " + kLongest)).name, kLongest);
    }
    {
        SCOPED_TRACE("no types: refused, as it has no class identifier");
        // The name is present here, so the missing types are what is reported. With both missing,
        // the bundle is quietly not loaded.
        EXPECT_EQ(ThrownBy([&] { Read(complete, false); }),
                  (Thrown{kErrorPlugInCall,
                          "no class identifier: CFPlugInTypes is missing or no dictionary"}));
    }
    {
        SCOPED_TRACE("no version: name and class identifier only");
        // The keys after the version are all still in the bundle. They come back empty because
        // reading ends at the missing version, not because they are absent.
        const Reading r = Read(without("QVPlugInVersion"));
        EXPECT_TRUE(r.hasClassId);
        EXPECT_TRUE(r.services.empty());
        EXPECT_TRUE(r.locales.empty());
        EXPECT_TRUE(r.capabilities.empty());
    }
    {
        SCOPED_TRACE("a version of any kind counts");
        // The capabilities are read last, so finding both proves that an integer version did not
        // end the reading early.
        EXPECT_EQ(Read(with(without("QVPlugInVersion"), "QVPlugInVersion:integer = 3"))
                      .capabilities.size(),
                  2u);
    }
    {
        SCOPED_TRACE("no services: nothing after them");
        const Reading r = Read(without("QVPlugInServices"));
        EXPECT_TRUE(r.services.empty());
        // The capabilities are still declared in this bundle; an empty set shows that they are not
        // reached without services.
        EXPECT_TRUE(r.capabilities.empty());
    }
    {
        SCOPED_TRACE("services that are no array");
        // A plain string is not taken as a list of one, even though its text is a known service
        // name.
        EXPECT_TRUE(Read(with(without("QVPlugInServices"), "QVPlugInServices = SpellingService"))
                        .services.empty());
    }
    {
        SCOPED_TRACE("no languages: reading stops at the first known service");
        const Reading r = Read(without("QVPlugInLanguages"));
        // A service is recorded before its languages are looked up. Spelling is therefore in the
        // list, while the user dictionary, second in the array, is never reached.
        EXPECT_EQ(r.services, Numbers{kServiceTypeSpelling});
        EXPECT_TRUE(r.locales.empty());
        EXPECT_TRUE(r.capabilities.empty());
    }
    {
        SCOPED_TRACE("no capabilities: services and languages stay");
        const Reading r = Read(without("QVPlugInCapabilities"));
        EXPECT_EQ(r.spelling, (Numbers{kEnglish, kGerman}));
        EXPECT_TRUE(r.capabilities.empty());
    }
}

TEST(BundleProperties, SkipNamesTheTablesDoNotKnow) {
    // The misspelt service has a language list of its own, so if letter case were ignored, en_US
    // would turn up among the locales and the test would fail.
    const Reading r = Read({
        "QVPlugInName = Odd",
        "QVPlugInVersion = 1",
        // Letter case counts; a name too long for the buffer is no service either.
        "QVPlugInServices:array = spellingservice, GrammarService, " + kLong +
            ", HyphenationService",
        "QVPlugInLanguages/spellingservice:array = en_US",
        "QVPlugInLanguages/HyphenationService:array = de_DE, " + kLong +
            ", ../../etc, de/CH, lang neutral, xx_OK@1901, de_DE",
        "QVPlugInCapabilities:array = IgnoreNumbers, ignorenumbers, Spellcheck, " + kLong,
    });
    // One of four names is left. An unknown name is passed over and does not end the reading, as
    // the known service stands last.
    EXPECT_EQ(r.services, Numbers{kServiceTypeHyphenation});
    // Locales that do not fit or could name another folder are skipped; repeats are kept in
    // the names.
    EXPECT_EQ(r.locales, (std::vector<std::string>{"de_DE", "xx_OK@1901", "de_DE"}));
    // "ignorenumbers" differs in letter case alone and "Spellcheck" is in no table; both are
    // dropped without harm to the valid entry beside them.
    EXPECT_EQ(r.capabilities, std::set<unsigned short>{kQVPCapabilityIgnoreNumbers});
}

TEST(BundleProperties, MarkUpdatesAndBlocksOnlyWithYes) {
    struct Case {
        std::string line;
        bool update;
    };
    // The whole word in any letter case is needed: "Y" is too short, "Yess" too long, and a
    // boolean true is no text and does not count.
    const std::vector<Case> cases = {
        {"QVPlugInUpdate = yes", true},   {"QVPlugInUpdate = YES", true},
        {"QVPlugInUpdate = Yes", true},   {"QVPlugInUpdate = Y", false},
        {"QVPlugInUpdate = no", false},   {"QVPlugInUpdate:boolean = true", false},
        {"QVPlugInUpdate = Yess", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Block-based is set in every case, so the two flags are seen to be read independently: it
        // must hold whether or not the bundle is an update.
        const Reading r =
            Read({"QVPlugInName = U", "QVPlugInVersion = 1", c.line, "QVPlugInBlockBased = yEs",
                  "QVPlugInBaseName = Base", "QVPlugInBaseVersion = " + kLong});
        EXPECT_EQ(r.update, c.update);
        EXPECT_TRUE(r.blockBased);
        EXPECT_EQ(r.baseName, "Base");
        // As with the name, 300 bytes are replaced by a fixed text, and each property has its own
        // wording.
        EXPECT_EQ(r.baseVersion, "Invalid plug-in base version");
    }
    EXPECT_EQ(
        Read({"QVPlugInName = U", "QVPlugInVersion = 1", "QVPlugInBaseName = " + kLong}).baseName,
        "Invalid plug-in base name");
}

TEST(BundleProperties, GiveAnUpdatesLanguagesToItsUpdateLists) {
    // The bundle declares a service, a language and a capability in full, so the empty lists below
    // come from its being an update and not from missing keys.
    const Reading r = Read({
        "QVPlugInName = Update",
        "QVPlugInVersion = 1",
        "QVPlugInUpdate = Yes",
        "QVPlugInBaseName = Base",
        "QVPlugInServices:array = SpellingService",
        "QVPlugInLanguages/SpellingService:array = de_DE",
        "QVPlugInCapabilities:array = IgnoreNumbers",
    });
    EXPECT_TRUE(r.update);
    // Until it is linked to its base, an update offers nothing of its own.
    EXPECT_TRUE(r.services.empty());
    EXPECT_TRUE(r.spelling.empty());
    EXPECT_TRUE(r.locales.empty());
}

TEST(BundleProperties, AFolderThatIsNoPlugInIsRefused) {
    quorlex::test::TempDir dir;
    // The folder itself exists, so the refusal must come from the property file and not from the
    // check for the folder.
    ASSERT_TRUE(MakeFakeBundle(dir.file("NoProperties.bundle"), {}, true));
    PlugInManager *manager = PlugInManager::GetInstance();
    EXPECT_EQ(
        ThrownBy([&] { manager->CreatePlugInProvider(FileURL(dir.file("NoProperties.bundle"))); }),
        (Thrown{kErrorPlugInCall, "the property file is missing"}));
    // Nothing was made at this path. The reason names the path, unlike the one for a missing
    // property file.
    EXPECT_EQ(
        ThrownBy([&] { manager->CreatePlugInProvider(FileURL(dir.file("Missing.bundle"))); }),
        (Thrown{kErrorPlugInCall, "there is no bundle folder at " + dir.file("Missing.bundle")}));
    // A URL made from nothing is reported with another code and no text, so a caller cannot count
    // on a reason being there.
    EXPECT_EQ(ThrownBy([&] { manager->CreatePlugInProvider(FileURL()); }),
              (Thrown{kErrorOutOfMemory, ""}));
}

TEST(BundleProperties, APlugInWithoutAClassIdentifierIsRefusedWithItsReason) {
    // Everything but the types is in order, so the type lines of each case are the sole cause of
    // its refusal.
    const std::vector<std::string> rest = {"QVPlugInName = Nameless", "QVPlugInVersion = 1",
                                           "QVPlugInServices:array = SpellingService",
                                           "QVPlugInLanguages/SpellingService:array = en_US",
                                           "QVPlugInCapabilities:array ="};
    struct Case {
        const char *name;
        std::vector<std::string> types;
        std::string reason;
    };
    // Just the first type is looked at: in the fourth case a valid identifier follows the one in
    // braces and does not rescue the bundle. The null identifier is well-formed text, so it needs
    // a reason of its own.
    const std::vector<Case> cases = {
        {"no types", {}, "CFPlugInTypes is missing or no dictionary"},
        {"types that are no dictionary",
         {"CFPlugInTypes = " + kType},
         "CFPlugInTypes is missing or no dictionary"},
        {"no type in them", {"CFPlugInTypes:dict ="}, "CFPlugInTypes declares no type"},
        {"a first type that is no identifier",
         {"CFPlugInTypes/{" + kType + "}:array = x", "CFPlugInTypes/" + kType + ":array = x"},
         "the first type of CFPlugInTypes, \"{" + kType + "}\", is no identifier"},
        {"the null identifier",
         {"CFPlugInTypes/00000000-0000-0000-0000-000000000000:array = x"},
         "the first type of CFPlugInTypes is the null identifier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = c.types;
        lines.insert(lines.end(), rest.begin(), rest.end());
        // False keeps `Read` from adding its valid type lines, which would otherwise stand beside
        // those of the case.
        EXPECT_EQ(ThrownBy([&] { Read(lines, false); }),
                  (Thrown{kErrorPlugInCall, "no class identifier: " + c.reason}));
    }
    // A bundle without a name is not loaded whatever its types.
    EXPECT_FALSE(Read({"QVPlugInVersion = 1"}, false).made);
}

TEST(BundleProperties, OfferLanguageCodesOnly) {
    // Every locale of the library's own table has the form of a language code.
    for (LanguageIndex language = kLanguageNeutral; language < kLanguageTableSize; ++language) {
        const char *locale = LanguageIdToLocale(language);
        // The null test must come first, as the others read the first character. An empty locale
        // is not skipped and would fail below.
        if (!locale || *locale == '?' || *locale == '#')
            continue; // no language of that number
        SCOPED_TRACE(locale);
        EXPECT_TRUE(IsPlugInLocaleName(locale));
    }
    // Between them these cover two and three letter languages, a script before the region, a
    // hyphen as separator, and variants after "@" or "+". "lang_neutral" is accepted in exactly
    // this spelling; "lang_Neutral" is among the refused.
    for (const char *accepted : {"de", "de_DE", "de_DE@1901", "pt_BR@ORTH", "en_US+Medical",
                                 "sr_Latn_RS", "en-GB", "arn_CL", "xx_PLUGIN", "lang_neutral"}) {
        SCOPED_TRACE(accepted);
        EXPECT_TRUE(IsPlugInLocaleName(accepted));
    }
    // "all" names the folder of every language's words, whatever variant follows.
    std::vector<std::string> refused = {"all",
                                        "ALL",
                                        "All",
                                        "all@1901",
                                        "all+Medical",
                                        "aLL@x",
                                        "",
                                        ".",
                                        "..",
                                        "en_US/x",
                                        "../de_DE",
                                        "de DE",
                                        "de_DE@",
                                        "de_DE@19/01",
                                        "de_",
                                        "_DE",
                                        "d",
                                        "deut_DE",
                                        "DE_de",
                                        "de_DE@1901@1996",
                                        "de_DE_",
                                        "lang_Neutral",
                                        "de_DEUTSCHLAND",
                                        std::string(40, 'x')};
    // Nor may a provider offer a name the library gives one of its own folders.
    for (const char *folder :
         {kMakerFolderName, kLinguisticsFolderName, kRootVersionFolderName, kProvidersFolderName,
          kUserDictionariesFolderName, kLegacyDictionariesFolderName, kLanguageNames2FolderName,
          kLanguageNamesFolderName, kCustomDictionaryFolderName, kPlugInFolderName,
          kExtendedPlugInFolderName})
        refused.push_back(folder);
    // Covers the written-out names and the folder constants appended above. As the constants are
    // used and not copies of their text, a renamed folder is tested under its new name.
    for (const std::string &name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsPlugInLocaleName(name));
    }

    // A bundle's languages: what is no language code is skipped.
    const Reading r = Read({"QVPlugInName = Languages", "QVPlugInVersion = 1",
                            "QVPlugInServices:array = SpellingService, UserDictionaryService",
                            "QVPlugInLanguages/SpellingService:array = all, en_US, ALL@1901",
                            "QVPlugInLanguages/UserDictionaryService:array = all, lang_neutral",
                            "QVPlugInCapabilities:array ="});
    // "all" is dropped from both services, with and without a variant, while its valid neighbours
    // stay. One bad entry does not cost the bundle its list.
    EXPECT_EQ(r.locales, (std::vector<std::string>{"en_US", "lang_neutral"}));
    EXPECT_EQ(r.spelling, Numbers{kEnglish});
}

TEST(BundleProperties, NamesAndKindsHaveTheirTables) {
    EXPECT_EQ(ServiceTypeOfName("SpellingService"), kServiceTypeSpelling);
    EXPECT_EQ(ServiceTypeOfName("ThesaurusService"), kServiceTypeThesaurus);
    EXPECT_EQ(ServiceTypeOfName("UserDictionaryService"), kServiceTypeUserDictionary);
    // This name is a key for languages only. In a bundle it may stand under "QVPlugInLanguages",
    // but it is not a service that can be offered.
    EXPECT_EQ(ServiceTypeOfName("UserDictionarySpellingService"), kServiceTypeUnknown);
    EXPECT_EQ(CapabilityOfName("IgnoreNumbers"), kQVPCapabilityIgnoreNumbers);
    EXPECT_EQ(CapabilityOfName("FindUncapitalizedStartOfSentence"),
              kQVPCapabilityFindUncapitalizedStartOfSentence);
    EXPECT_EQ(CapabilityOfName(""), kCapabilityUnknown);
    EXPECT_TRUE(IsPlugInLocaleName("de_DE@1901"));
    EXPECT_TRUE(IsPlugInLocaleName("lang_neutral"));
    EXPECT_FALSE(IsPlugInLocaleName(".."));
    EXPECT_FALSE(IsPlugInLocaleName(""));
    EXPECT_FALSE(IsPlugInLocaleName("en_US/x"));
}

} // namespace
