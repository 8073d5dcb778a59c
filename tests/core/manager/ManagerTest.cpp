// The linguistic manager over fake providers: services and their failures, default providers,
// hyphen strings, user dictionaries through the manager, the legacy-import entry points and
// the usage-logging session of two managers.
#include "IDictionary.h"
#include "IDictionarySet.h"
#include "IWordList.h"
#include "LM_DictUseType.h"
#include "LM_LinguisticService.h"
#include "LinguisticManager.h"
#include "ManagerWorld.h"
#include "core/LinguisticServiceImp.h"
#include "core/UsageLogger.h"
#include "fakes/tallyweave/FakeTallyweave.h"
#include "platform/LoadableBundle.h"
#include "support/ServiceTestSupport.h"
#include "userdict/LegacyMigration.h"
#include "userdict/migration/LegacyFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

namespace fs = std::filesystem;

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new ManagerEnvironment);

// Each call gives a new manager, but the world's fakes, folders and environment variables outlive
// it. What a test changes there stays changed for the next test unless it is put back.
std::unique_ptr<LinguisticManager> MakeManager() {
    return std::make_unique<LinguisticManager>(nullptr, ManagerWorld::Get().SharedRoot());
}

// Runs one table through both forms of the call, by locale and by language number. A null provider
// leaves the choice to the manager; a given provider is held to, even where another one could
// serve the language.
TEST(Manager, CreateLinguisticService) {
    auto manager = MakeManager();
    ManagerWorld &world = ManagerWorld::Get();
    struct Case {
        const char *name;
        // The creation is kept as a callable so that it runs inside ThrownBy in the loop. Calling
        // it while the table is built would let a refusal escape from the test.
        std::function<LM_LinguisticService *()> create;
        Thrown thrown;
        unsigned short language; // of the service made
    };
    // The outcomes follow from ManagerWorld. nl_NL has only Meridian's hyphenation (type 1) and
    // still yields a service. fr_FR is among the registered languages but nobody offers it, while
    // xx_XX and 4000 are not registered at all, so the two kinds get different messages under the
    // same code, -201.
    const std::vector<Case> cases = {
        {"null provider, language number",
         [&] { return manager->CreateLinguisticService(nullptr, kGerman); },
         {0, "no exception"},
         kGerman},
        {"null provider, locale",
         [&] { return manager->CreateLinguisticService(nullptr, "en_US"); },
         {0, "no exception"},
         kEnglish},
        {"null provider, a language only hyphenated",
         [&] { return manager->CreateLinguisticService(nullptr, "nl_NL"); },
         {0, "no exception"},
         kDutch},
        // Each refusal names what was asked for and what is missing.
        {"null provider and no offer",
         [&] { return manager->CreateLinguisticService(nullptr, "fr_FR"); },
         {-201, "CreateLinguisticService: no provider offers fr_FR"},
         0},
        {"null provider and no offer, by number",
         [&] { return manager->CreateLinguisticService(nullptr, kFrench); },
         {-201, "CreateLinguisticService: no provider offers fr_FR"},
         0},
        {"null provider and an unknown locale",
         [&] { return manager->CreateLinguisticService(nullptr, "xx_XX"); },
         {-201, "CreateLinguisticService: no provider knows the language \"xx_XX\""},
         0},
        {"null provider and an unknown number",
         [&] { return manager->CreateLinguisticService(nullptr, 4000); },
         {-201, "CreateLinguisticService: no provider knows the language number 4000"},
         0},
        {"a locale no provider registered",
         [&] { return manager->CreateLinguisticService(world.meridian, "xx_XX"); },
         {-201, "CreateLinguisticService: no provider knows the language \"xx_XX\""},
         0},
        {"a number no provider registered",
         [&] { return manager->CreateLinguisticService(world.meridian, 4000); },
         {-201, "CreateLinguisticService: no provider knows the language number 4000"},
         0},
        {"a provider that serves nothing of the language",
         [&] { return manager->CreateLinguisticService(world.meridian, "fr_FR"); },
         {-201, "No spelling, hyphenation or thesaurus service for fr_FR from Meridian "
                "(spelling: error -201 (FakeProvider); hyphenation: error -201 (FakeProvider); "
                "thesaurus: error -201 (FakeProvider))"},
         0},
        {"the user-dictionary-only provider, locale",
         [&] { return manager->CreateLinguisticService(world.userDictionaryOnly, "en_US"); },
         {0, "no exception"},
         kEnglish},
        {"the user-dictionary-only provider, number",
         [&] { return manager->CreateLinguisticService(world.userDictionaryOnly, kEnglish); },
         {0, "no exception"},
         kEnglish},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as null because a throwing create() never reaches the assignment; the check for
        // null below relies on that.
        LM_LinguisticService *service = nullptr;
        EXPECT_EQ(ThrownBy([&] { service = c.create(); }), c.thrown);
        // Code 0 is how ThrownBy reports that nothing was thrown. The refused cases have no
        // service to examine or release, so they end here.
        if (c.thrown.code != 0) {
            EXPECT_EQ(service, nullptr);
            continue;
        }
        // ASSERT rather than EXPECT: the next lines dereference the pointer, so the test has to
        // stop on null.
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->GetLanguage(), c.language);
        // The service's name is the locale of its language even when it was created from a number:
        // kGerman gives the text that LanguageIdToLocale returns for 3.
        EXPECT_EQ(service->GetName(), LanguageIdToLocale(c.language));
        manager->ReleaseLinguisticService(service);
    }
    // Releasing null has to be accepted quietly; an exception from it would fail the test.
    manager->ReleaseLinguisticService(nullptr);
}

// Observes the dictionary usage from the provider's side: WorldProvider stores the mode its
// factories receive, and the test compares it after each creation. The manager tells the providers
// apart itself, since the caller passes no usage.
TEST(Manager, UserDictionaryOnlyProviderGivesUsageOneAndOthersTwo) {
    auto manager = MakeManager();
    ManagerWorld &world = ManagerWorld::Get();
    const struct {
        const char *name;
        WorldProvider *provider;
        unsigned short usage;
    } cases[] = {
        {"User Dictionary Only", world.userDictionaryOnly, kDictUseUserOnly},
        {"Meridian", world.meridian, kDictUseMainAndUser},
    };
    for (const auto &c : cases) {
        for (const bool byNumber : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byNumber ? " by number" : " by locale"));
            // WorldProvider keeps the last mode it was given. Without this reset, the value
            // recorded by the locale pass could satisfy the number pass even if the factories were
            // not called again.
            c.provider->spellingMode = c.provider->hyphenationMode = 0;
            LM_LinguisticService *service =
                byNumber ? manager->CreateLinguisticService(c.provider, kEnglish)
                         : manager->CreateLinguisticService(c.provider, "en_US");
            EXPECT_EQ(c.provider->spellingMode, c.usage);
            // The fake records the hyphenation mode only in its locale overload, so the pass by
            // number succeeds only if the request for hyphenation ends up in that overload too.
            EXPECT_EQ(c.provider->hyphenationMode, c.usage);
            manager->ReleaseLinguisticService(service);
        }
    }
}

// Checks how foreign exceptions are translated at the manager's boundary: std::bad_alloc becomes
// -2 without text, another standard exception becomes -1 with its what() text, and a thrown int
// becomes -1 without text.
TEST(Manager, OnlyLMExceptionLeavesTheOperationsThatPromiseIt) {
    auto manager = MakeManager();
    ManagerWorld &world = ManagerWorld::Get();
    const struct {
        const char *name;
        Throw what;
        Thrown thrown;
    } cases[] = {
        {"std::bad_alloc", Throw::BadAlloc, {-2, ""}},
        {"std::runtime_error", Throw::RuntimeError, {-1, "thrown by the provider"}},
        {"an int", Throw::Int, {-1, ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One setting covers both spelling factories, as the locale and the number overload each
        // call Raise() before doing anything else.
        world.thrower->what = c.what;
        EXPECT_EQ(ThrownBy([&] { manager->CreateLinguisticService(world.thrower, "sv_SE"); }),
                  c.thrown);
        EXPECT_EQ(ThrownBy([&] { manager->CreateLinguisticService(world.thrower, kSwedish); }),
                  c.thrown);
        // Thrower is the only provider that offers sv_SE, so the null provider leads to it as well
        // and the same translation must apply to a provider that the manager picked.
        EXPECT_EQ(ThrownBy([&] { manager->CreateLinguisticService(nullptr, "sv_SE"); }), c.thrown);
    }
    // The fake belongs to the world, not to this test. Left throwing, it would break any later
    // creation of a Swedish service in the same process.
    world.thrower->what = Throw::Nothing;
    // A provider's LM_exception reaches the host unchanged.
    world.meridian->FailOn(FakeOp::GetLanguageList, FakeFailure::LMException, -208);
    // Finding a default provider reads the providers' language lists, which is where Meridian now
    // fails. The code -208 is the one handed to FailOn, so seeing it here shows that the manager
    // did not replace it with a code of its own.
    EXPECT_EQ(ThrownBy([&] { manager->GetDefaultProvider("en_US", 0); }),
              (Thrown{-208, "FakeProvider"}));
    // The same failure point with a standard exception: the text survives, but the code becomes
    // -1, as for the runtime_error above.
    world.meridian->FailOn(FakeOp::GetLanguageList, FakeFailure::StdException);
    EXPECT_EQ(ThrownBy([&] { manager->GetDefaultProvider("en_US", 0); }),
              (Thrown{-1, "FakeProvider"}));
    // Meridian serves most of the languages used in these tests, so an injected failure must not
    // remain on it.
    world.meridian->ClearFailures();
}

// Types 0, 1, 2 and 3 are the service types that ManagerWorld registers: spelling, hyphenation,
// thesaurus and user dictionaries. Both Meridian and the user-dictionary-only provider offer en_US
// spelling, and Meridian is expected to win; for type 3 only the latter is left. A known language
// without an offer and an unknown language share -201 but differ in text.
TEST(Manager, DefaultProviders) {
    auto manager = MakeManager();
    ManagerWorld &world = ManagerWorld::Get();
    const struct {
        const char *language;
        unsigned short type;
        IProvider *provider;
        Thrown thrown;
    } cases[] = {
        {"en_US", 0, world.meridian, {0, "no exception"}},
        {"nl_NL", 1, world.meridian, {0, "no exception"}},
        {"en_US", 3, world.userDictionaryOnly, {0, "no exception"}},
        {"sv_SE", 0, world.thrower, {0, "no exception"}},
        {"lang_neutral", 2, world.meridian, {0, "no exception"}},
        {"nl_NL", 0, nullptr, {-201, "GetDefaultProvider: no provider offers nl_NL for spelling"}},
        {"fr_FR", 2, nullptr, {-201, "GetDefaultProvider: no provider offers fr_FR for thesaurus"}},
        {"xx_XX", 0, nullptr, {-201, "Language Not Found"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.type));
        // Stays null when the call throws, which is what the refused rows expect in their provider
        // column.
        IProvider *found = nullptr;
        EXPECT_EQ(ThrownBy([&] { found = manager->GetDefaultProvider(c.language, c.type); }),
                  c.thrown);
        EXPECT_EQ(found, c.provider);
    }
}

// The table covers three outcomes: a hyphen of the language's own (35 gives U+05BE), an empty
// string for languages that get no hyphen, and U+2010 for the rest. Language 0, which the
// dictionary calls refuse, gets the U+2010 answer here instead of an exception.
TEST(Manager, PreferredHyphenStrings) {
    auto manager = MakeManager();
    const std::u16string hyphen = u"\u2010";
    const struct {
        unsigned short language;
        std::u16string text;
    } cases[] = {
        {35, u"\u05BE"}, {146, u"\u058A"}, {87, u""},     {142, u""},  {144, u""},
        {156, u""},      {163, u""},       {167, u""},    {175, u""},  {176, u""},
        {203, u""},      {204, u""},       {300, hyphen}, {2, hyphen}, {0, hyphen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        const LM_UniString text = manager->GetPreferredHyphenString(c.language);
        // The string is rebuilt from pointer and length as UTF-16 units, so the comparison needs
        // no terminator and an empty answer is compared as zero units.
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(text.c_str()), text.length()),
                  c.text);
    }
}

TEST(Manager, FixedAnswersAndHostValues) {
    auto manager = MakeManager();
    EXPECT_EQ(manager->GetVersionInfo(), 6);
    EXPECT_EQ(ToUtf8(manager->GetVersionInfoFull()), "12.0");
    EXPECT_EQ(manager->UserDictionaryExtension(), "txt");
    // Only the address of this variable matters; the test checks that the same pointer comes back
    // and nothing here calls through it.
    int callback = 0;
    manager->SetKexProc(&callback);
    manager->SetFlagQMX4_ExpatInited(true);
    // The values are read back from ProviderManager's instance and not from the manager that took
    // them: they are state of the whole process, shared by all managers.
    EXPECT_EQ(ProviderManager::GetInstance()->GetKexProc(), &callback);
    EXPECT_TRUE(ProviderManager::GetInstance()->GetFlagQMX4_ExpatInited());
    // The pointer refers to a local variable and would dangle in the shared instance once this
    // test returns, so both values are put back.
    manager->SetKexProc(nullptr);
    manager->SetFlagQMX4_ExpatInited(false);
}

// A dictionary that is not a user dictionary, as a provider hands them out.
class ForeignDictionary : public IDictionary {
public:
    const char *GetPath() override { return "/nowhere"; }
    unsigned short GetDictionaryType() override { return 7; }
    unsigned short GetDictionarySubtype() override { return 0; }
    unsigned short GetLanguage() override { return kEnglish; }
    // There are no word lists behind this object. Calls that need a user dictionary are expected
    // to refuse it by its kind, not to work on its words.
    IWordList *GetAddedWords() override { return nullptr; }
    IWordList *GetExcludedWords() override { return nullptr; }
    LM_UniString GetName() override { return LM_UniString("Foreign"); }
    void Activate() override {}
    void Deactivate() override {}
    bool IsActive() override { return true; }
    bool IsReadOnly() override { return true; }
};

// Copies the words out as UTF-8 in the list's own order, so comparisons against the result also
// check that order. A null list counts as an empty one.
std::vector<std::string> WordsOf(IWordList *list) {
    std::vector<std::string> words;
    if (list)
        for (auto it = list->Begin(); it != list->End(); ++it)
            words.push_back(ToUtf8(*it));
    return words;
}

TEST(ManagerUserDictionaries, FindAndCreate) {
    auto manager = MakeManager();
    IDictionarySet *german = manager->FindUserDictionarySetForLanguage(kGerman);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->GetLanguage(), kGerman);
    // Asking again returns the same set, not a copy, so a pointer to it can be kept and compared.
    EXPECT_EQ(manager->FindUserDictionarySetForLanguage(kGerman), german);
    // Language 0 and an unregistered number both give -201, but only 0 is reported with the
    // operation's name; 4000 gets the general text.
    EXPECT_EQ(ThrownBy([&] { manager->FindUserDictionarySetForLanguage(0); }),
              (Thrown{-201, "FindUserDictionarySetForLanguage: language 0 is no language"}));
    EXPECT_EQ(ThrownBy([&] { manager->FindUserDictionarySetForLanguage(4000); }),
              (Thrown{-201, "Language Not Found"}));

    // Named: nothing for an empty name; the same dictionary for the same name and language.
    EXPECT_EQ(manager->CreateUserDictionary(LM_UniString(), kGerman, true), nullptr);
    IDictionary *medical = manager->CreateUserDictionary(LM_UniString("Medical"), kGerman, true);
    ASSERT_NE(medical, nullptr);
    EXPECT_EQ(manager->CreateUserDictionary(LM_UniString("Medical"), kGerman, true), medical);
    // A named dictionary exists on disk as soon as it is created, in a folder by name and then by
    // locale: "Medical" with kGerman becomes Medical/de_DE.
    EXPECT_TRUE(fs::is_directory(ManagerWorld::Get().userDictionaries + "/Medical/de_DE"));
    // Temporary: a new one each time, an empty name being fine.
    IDictionary *first = manager->CreateUserDictionary(LM_UniString(), kEnglish, false);
    IDictionary *second = manager->CreateUserDictionary(LM_UniString("x"), kEnglish, false);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // The name is a valid one here, so the language alone causes the refusal.
    EXPECT_EQ(ThrownBy([&] { manager->CreateUserDictionary(LM_UniString("M"), 0, true); }),
              (Thrown{-201, "CreateUserDictionary: language 0 is no language"}));
    // The name becomes a folder below the user dictionaries, and "../x" would lead out of it, so
    // it is refused with -104. Only the code is compared; the wording is left open.
    EXPECT_EQ(
        ThrownBy([&] { manager->CreateUserDictionary(LM_UniString("../x"), kGerman, true); }).code,
        -104);

    // In a folder of the host's choice.
    TempDir folder;
    // With a folder given, an empty name or an empty path yields null and no exception. The two
    // calls leave out one of them each, so neither check can hide behind the other.
    EXPECT_EQ(
        manager->CreateUserDictionary(LM_FileSpec(folder.path().c_str()), LM_UniString(), kGerman),
        nullptr);
    EXPECT_EQ(manager->CreateUserDictionary(LM_FileSpec(""), LM_UniString("Own"), kGerman),
              nullptr);
    IDictionary *own = manager->CreateUserDictionary(LM_FileSpec(folder.path().c_str()),
                                                     LM_UniString("Own"), kGerman);
    ASSERT_NE(own, nullptr);
    // The word is expected in the file right after AddWord, with no separate saving step. The
    // chosen folder has the same layout below it as the default one: name, locale, then added.txt.
    own->GetAddedWords()->AddWord(LM_UniString("Eigen"));
    EXPECT_EQ(ReadBytes(folder.path() + "/Own/de_DE/added.txt"), "Eigen\n");
    // Folders cannot be created below /proc, whoever runs the test, so this reaches the failure to
    // create and not a check of the arguments.
    EXPECT_EQ(ThrownBy([&] {
                  manager->CreateUserDictionary(LM_FileSpec("/proc/no/such"), LM_UniString("X"),
                                                kGerman);
              }),
              (Thrown{-104, "CreateUserDictionary"}));

    // Covers all three kinds, named, temporary and in a chosen folder, so that none of them stays
    // in the sets that later tests look at.
    for (IDictionary *dictionary : {medical, first, second, own})
        manager->DeleteUserDictionary(dictionary);
    manager->DeleteUserDictionary(nullptr);
    // Deleting drops the dictionary from the manager but leaves its folder on disk.
    EXPECT_TRUE(fs::is_directory(ManagerWorld::Get().userDictionaries + "/Medical/de_DE"));
}

// Follows one dictionary from opening through export to closing, then imports another. The steps
// build on each other: the exports need the words read at opening plus the added pair, and the
// refused calls must leave the opened dictionary intact for the close that follows.
TEST(ManagerUserDictionaries, OpenCloseImportExport) {
    auto manager = MakeManager();
    TempDir dir;
    WriteBytes(dir.file("opened.txt"), "alpha\nbeta\n");
    IDictionary *opened =
        manager->OpenUserDictionary(LM_FileSpec(dir.file("opened.txt").c_str()),
                                    LM_UniString("Opened"), nullptr, "en_US", false);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsActive());
    EXPECT_EQ(WordsOf(opened->GetAddedWords()), (std::vector<std::string>{"alpha", "beta"}));
    IDictionarySet *english = manager->FindUserDictionarySetForLanguage(kEnglish);
    // An opened dictionary joins the set of its language. The search compares pointers, so it is
    // this very object that has to be in there.
    EXPECT_NE(std::find(english->Begin(), english->End(), opened), english->End());
    EXPECT_EQ(ThrownBy([&] {
                  manager->OpenUserDictionary(LM_FileSpec(dir.file("opened.txt").c_str()),
                                              LM_UniString("X"), nullptr, "xx_XX", false);
              }),
              (Thrown{-201, "Language Not Found"}));

    // Export: the file keeps its words and gains the dictionary's, a pair included.
    manager->AddWordPair(opened, LM_UniString("teh"), LM_UniString("the"));
    // The target already holds a word that the dictionary lacks, which tells merging apart from
    // overwriting.
    WriteBytes(dir.file("export.txt"), "zeta\n");
    LM_FileSpec target(dir.file("export.txt").c_str());
    manager->ExportUserDictionary(opened, target, nullptr);
    // The merged file is in sorted order, so the earlier "zeta" comes last. A pair takes one line,
    // with the byte 0x01 between the word and its replacement.
    EXPECT_EQ(ReadBytes(dir.file("export.txt")), "alpha\nbeta\nteh\x01the\nzeta\n");
    LM_FileSpec fresh(dir.file("fresh.txt").c_str());
    manager->ExportUserDictionary(opened, fresh, nullptr);
    // Exporting to a path without a file creates it, with the dictionary's words only; "zeta"
    // belonged to the other target.
    EXPECT_EQ(ReadBytes(dir.file("fresh.txt")), "alpha\nbeta\nteh\x01the\n");

    // A null or foreign dictionary is a clean failure, never a crash.
    ForeignDictionary foreign;
    // The casts give both elements one type; without them the list would mix nullptr_t with
    // ForeignDictionary * and the loop could not deduce its element type.
    for (IDictionary *bad :
         {static_cast<IDictionary *>(nullptr), static_cast<IDictionary *>(&foreign)}) {
        SCOPED_TRACE(bad ? "foreign" : "null");
        EXPECT_EQ(ThrownBy([&] { manager->ExportUserDictionary(bad, target, nullptr); }).code,
                  -201);
        EXPECT_EQ(ThrownBy([&] {
                      manager->AddWordPair(bad, LM_UniString("teh"), LM_UniString("the"));
                  }).code,
                  -201);
        // Closing reports -6 with a text of its own, unlike the two calls above, which give -201.
        EXPECT_EQ(ThrownBy([&] { manager->CloseUserDictionary(bad); }),
                  (Thrown{-6, "Illegal user dictionary closure"}));
    }

    manager->CloseUserDictionary(opened);
    // The set itself lives on after the close, so the pointer obtained earlier can still be
    // searched; only the member is gone.
    EXPECT_EQ(std::find(english->Begin(), english->End(), opened), english->End());
    // A second close is answered exactly like the close of a dictionary the manager never had.
    EXPECT_EQ(ThrownBy([&] { manager->CloseUserDictionary(opened); }),
              (Thrown{-6, "Illegal user dictionary closure"}));

    // Import: a file whose words all pass gives a dictionary over it; one with "." gives none.
    WriteBytes(dir.file("import.txt"), "gamma delta\n");
    IDictionary *imported = manager->ImportUserDictionary(
        LM_FileSpec(dir.file("import.txt").c_str()), LM_UniString("Imported"), "de_DE");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetLanguage(), kGerman);
    // The line "gamma delta" yields two words, so the import splits at spaces as well as at line
    // ends, and the list returns them sorted.
    EXPECT_EQ(WordsOf(imported->GetAddedWords()), (std::vector<std::string>{"delta", "gamma"}));
    WriteBytes(dir.file("dot.txt"), "good .\n");
    // One bad word rejects the whole file: "good" alone would pass, but the "." beside it makes
    // the result null. It is a null result and not an exception.
    EXPECT_EQ(manager->ImportUserDictionary(LM_FileSpec(dir.file("dot.txt").c_str()),
                                            LM_UniString("Dot"), "de_DE"),
              nullptr);
    manager->DeleteUserDictionary(imported);
}

// Language 1 holds the dictionaries that apply to all languages. The test switches them off and on
// again and looks at each member of that set.
TEST(ManagerUserDictionaries, EnableAllLanguageDictionaries) {
    auto manager = MakeManager();
    IDictionary *all = manager->CreateUserDictionary(LM_UniString("Everywhere"), 1, true);
    ASSERT_NE(all, nullptr);
    IDictionarySet *neutral = manager->FindUserDictionarySetForLanguage(1);
    // At least two members are needed, the product-name list and the dictionary just made; with
    // one alone the loop could not show that they are treated differently.
    ASSERT_GT(neutral->Size(), 1u);
    // Off comes first and on last, so the set ends up enabled. While enable is false, the
    // expectation holds only for "Tavro Products" being active; while it is true, every member
    // must be.
    for (const bool enable : {false, true}) {
        SCOPED_TRACE(enable);
        manager->EnableAllLanguageUserDictionary(enable);
        // The product-name list stays active.
        for (auto it = neutral->Begin(); it != neutral->End(); ++it)
            EXPECT_EQ((*it)->IsActive(), enable || ToUtf8((*it)->GetName()) == "Tavro Products")
                << ToUtf8((*it)->GetName());
    }
    manager->DeleteUserDictionary(all);
}

TEST(ManagerMigration, MigrateUDReportsAUserDictionaryFolderThatCannotBeMade) {
    TempDir dir;
    // An empty plain file: no folder can be created below it, whatever rights the test runs with.
    WriteBytes(dir.file("file"), "");
    auto manager = MakeManager();
    // The user's data folder lies below a plain file.
    setenv("XDG_DATA_HOME", dir.file("file/below").c_str(), 1);
    short status = 0;
    // The result is stored so that the environment can be restored before anything is checked.
    const bool migrated = manager->MigrateUD(true, status);
    // ManagerWorld sets this variable only once, when it is built, so later tests depend on the
    // world's value being back.
    setenv("XDG_DATA_HOME", ManagerWorld::Get().user.c_str(), 1);
    EXPECT_FALSE(migrated);
    EXPECT_EQ(status, kMigrationFolderNotMade);
}

// Both cases return false, yet the user-dictionary folder must exist afterwards. The status tells
// why nothing was migrated: there is no data folder to read from, or there is one without an old
// tree.
TEST(ManagerMigration, MigrateUDFindsTheFolderMadeByAnEarlierManager) {
    ManagerWorld &world = ManagerWorld::Get();
    const std::string data = world.shared + "/Providers/Meridian/11.00";
    const struct {
        const char *name;
        bool dataFolder;
        short status;
    } cases[] = {
        {"no Meridian data folder", false, kMigrationNoDataFolder},
        {"no legacy tree", true, kMigrationNothingFound},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // The folder is removed explicitly and not assumed absent, because the other case and the
        // custom migration test create it below the same shared root.
        if (c.dataFolder)
            fs::create_directories(data);
        else
            fs::remove_all(data, ignored);
        // Twice: the folder exists the second time, which is no failure.
        for (int run = 0; run < 2; ++run) {
            // A new manager for each run, so the second one meets a folder it finds on disk and
            // did not make itself.
            auto manager = MakeManager();
            short status = 1;
            EXPECT_FALSE(manager->MigrateUD(true, status));
            EXPECT_EQ(status, c.status);
            EXPECT_TRUE(fs::is_directory(world.userDictionaries));
        }
    }
}

TEST(ManagerMigration, MigrateCustomUD) {
    ManagerWorld &world = ManagerWorld::Get();
    const std::string data = world.shared + "/Providers/Meridian/11.00";
    // The source file written below names engphon.env in this data folder, so the phonetic data is
    // put in place first.
    WriteLegacyPhoneticData(data, "eng", "English");
    TempDir dir;
    // Three entries: a word, a pair and an overlong pair of 40 + 30 = 70 letters. In this format
    // the byte 0x08 separates a pair; the migrated text file uses 0x01 instead.
    WriteLegacyClam(dir.file("custom.clam"), data + "/engphon.env",
                    {"colour", "teh\x08the", std::string(40, 'a') + "\x08" + std::string(30, 'b')});
    WriteBytes(dir.file("exists.txt"), "kept\n");
    // Taken before any migration, so that every case, the successful one included, can be checked
    // for leaving the source untouched.
    const std::string clamBytes = ReadBytes(dir.file("custom.clam"));
    auto manager = MakeManager();
    // Each failure has its own status. exists.txt plays two parts: as a destination it must keep
    // its bytes, and it is then used as a source in the wrong format. In the last case the
    // overlong pair is left out while the call still succeeds with status 0.
    const struct {
        const char *name;
        std::string source, destination;
        bool ok;
        short status;
        std::string destinationBytes; // empty: the destination is not there afterwards
    } cases[] = {
        {"no source", dir.file("missing.clam"), dir.file("new1.txt"), false, -451, ""},
        {"the destination exists", dir.file("custom.clam"), dir.file("exists.txt"), false, -457,
         "kept\n"},
        {"a source that is no clam", dir.file("exists.txt"), dir.file("new2.txt"), false, -456, ""},
        {"words and a pair; a pair of 70 letters is refused", dir.file("custom.clam"),
         dir.file("new3.txt"), true, 0, "colour\nteh\x01the\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects 1, so the call must set the status itself, on success too.
        short status = 1;
        EXPECT_EQ(manager->MigrateCustomUD(LM_FileSpec(c.source.c_str()),
                                           LM_FileSpec(c.destination.c_str()), "en_US", status),
                  c.ok);
        EXPECT_EQ(status, c.status);
        // A refused migration must not leave a new file behind, not even an empty one.
        if (c.destinationBytes.empty())
            EXPECT_FALSE(fs::exists(c.destination));
        else
            EXPECT_EQ(ReadBytes(c.destination), c.destinationBytes);
        EXPECT_EQ(ReadBytes(dir.file("custom.clam")), clamBytes);
    }
    // The folder lies in the shared root that other tests use, so it goes away again with the
    // phonetic data.
    fs::remove_all(data);
}

// The recording stand-in of the usage-logging framework, opened by the test as the library
// opens it, so both see the same state.
class LoggingFramework {
public:
    // Opens the library by path and fetches its two controls. dlopen gives the already loaded
    // library back for the same file, so the counters read here are those that UsageLogger drives.
    // RTLD_LOCAL keeps the symbols out of the global scope, hence the lookups through the handle.
    LoggingFramework()
        : folder(std::string(QUORLEX_BINARY_DIR) + "/tests/fakes/tallyweave/full"),
          handle(dlopen(
              platform::LoadableBundle::ExecutablePath(folder + "/" + UsageLogger::kFrameworkName)
                  .c_str(),
              RTLD_NOW | RTLD_LOCAL)) {
        // A failed dlopen leaves the handle null. Throwing from the constructor means the
        // destructor will not run, so dlclose is not called with it.
        if (!handle)
            throw std::runtime_error(std::string("no usage-logging stand-in: ") + dlerror());
        reset = reinterpret_cast<FakeTallyweaveResetProc>(dlsym(handle, "FakeTallyweaveReset"));
        openSessions = reinterpret_cast<FakeTallyweaveOpenSessionsProc>(
            dlsym(handle, "FakeTallyweaveOpenSessions"));
        if (!reset || !openSessions)
            throw std::runtime_error("the usage-logging stand-in lacks its controls");
        // The library's state may survive from an earlier use in this process; the session counts
        // below start from a fresh one.
        reset();
    }
    // Gives up only this object's reference; the library stays loaded while someone else holds
    // one. The function pointer below must not be used after this.
    ~LoggingFramework() { dlclose(handle); }

    // Must stay declared before the handle: members are initialised in order of declaration, and
    // the handle's initialiser builds its path from this one.
    const std::string folder;
    FakeTallyweaveOpenSessionsProc openSessions = nullptr;

private:
    void *handle;
    FakeTallyweaveResetProc reset = nullptr;
};

TEST(ManagerLogging, DestroyingOneOfTwoManagersEndsTheSessionAndTheOtherGoesOn) {
    // Declared before the managers and therefore destroyed after them, so the library is still
    // held here when a manager ends its session.
    LoggingFramework framework;
    auto first = MakeManager();
    auto second = MakeManager();
    const LM_FileSpec folder(framework.folder.c_str());
    // The refused set-ups come first, with an empty key and then an unusable folder; the valid one
    // after them shows that a refusal does not block a later attempt.
    EXPECT_EQ(
        ThrownBy([&] { first->SetLumivaneInfo("", folder, "Quill", "1.0", "en_US", "a", "b", 1); }),
        (Thrown{-250, "Invalid LumivaneUsageKey"}));
    EXPECT_EQ(ThrownBy([&] {
                  first->SetLumivaneInfo("key", LM_FileSpec("/no/such/folder"), "Quill", "1.0",
                                         "en_US", "a", "b", 1);
              }),
              (Thrown{-251, "Invalid lumivaneLibFolder Path"}));
    first->SetLumivaneInfo("key", folder, "Quill", "1.0", "en_US", "a", "b", 1);
    EXPECT_TRUE(UsageLogger::GetInstance()->IsEnabled());
    EXPECT_EQ(framework.openSessions(), 1);

    // The logger is one for the process, so destroying the manager that set it up ends the session
    // although the second manager is still alive.
    first.reset();
    EXPECT_EQ(framework.openSessions(), 0);
    EXPECT_FALSE(UsageLogger::GetInstance()->IsEnabled());

    LM_LinguisticService *service = second->CreateLinguisticService(nullptr, "en_US");
    ASSERT_NE(service, nullptr);
    // The surviving manager keeps working without logging. "house" is one of the words that
    // Meridian is told to accept.
    EXPECT_TRUE(service->IsWord(LM_UniString("house")));
    second->ReleaseLinguisticService(service);

    // A later set-up starts afresh, in the second form too.
    second->SetLumivaneInfo("key", folder, kNoticeShown, "Quill", "1.0", "en_US", "a", "b", 1);
    // Exactly one session again: the new set-up did not add to a count left over from the first.
    EXPECT_EQ(framework.openSessions(), 1);
    second.reset();
    EXPECT_EQ(framework.openSessions(), 0);
}

TEST(ManagerConstruction, EmptyRootIsTheFileSystemRoot) {
    {
        // The inner block ends this manager before the next one is made with a different root.
        LinguisticManager manager(nullptr, LM_FileSpec(""));
        manager.GetProviderList();
        // The root is read from ProviderManager's shared instance, which may have served other
        // managers, so a provider list is asked of this manager first.
        EXPECT_EQ(ProviderManager::GetInstance()->GetRootFolder().GetPath(), "/");
    }
    // The default root is the system data folder's; without one the constructor fails.
    LinguisticManager byDefault;
    byDefault.GetProviderList();
    // The world points XDG_DATA_DIRS at its system folder, and the default root below it is the
    // same folder that the other tests pass explicitly.
    EXPECT_EQ(ProviderManager::GetInstance()->GetRootFolder().GetPath(),
              ManagerWorld::Get().shared);
    // A relative entry does not count as a system data folder, so no root can be derived from it
    // and construction fails.
    setenv("XDG_DATA_DIRS", "not/absolute", 1);
    EXPECT_EQ(ThrownBy([] { LinguisticManager none; }),
              (Thrown{-1, "Can't find system application support folder!"}));
    // Put back for the managers that later tests build in this process.
    setenv("XDG_DATA_DIRS", ManagerWorld::Get().system.c_str(), 1);
}

// Goes into a folder for the life of the object and back out again, however the test ends.
class WorkingFolder {
public:
    // The old folder is recorded in the initialiser, before the change. If the change throws, no
    // object exists and nothing has to be undone.
    explicit WorkingFolder(const std::string &folder) : previous(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingFolder() {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        fs::current_path(previous, ignored);
    }

private:
    fs::path previous;
};

TEST(ManagerConstruction, RelativeFoldersAreTakenFromTheWorkingFolder) {
    ManagerWorld &world = ManagerWorld::Get();
    struct Case {
        const char *root, *plugIns;
        std::string rootFolder, plugInFolder;
    };
    // Relative paths in the table are meant from here, so the expected folders are spelled out
    // with this prefix.
    const std::string top = world.root.path();
    // "." steps, doubled slashes and a trailing slash disappear, so
    // "./system/Tavro/Linguistics/10.0/" becomes the shared root. ".." is kept as written, since
    // removing it by text alone could name another folder when symbolic links are involved. An
    // absolute path ignores the working folder.
    const std::vector<Case> cases = {
        {"system/Tavro/Linguistics/10.0", "plugins", world.shared, top + "/plugins"},
        {"./system/Tavro/Linguistics/10.0/", ".//plugins", world.shared, top + "/plugins"},
        {"system/../system/Tavro/Linguistics/10.0", ".",
         top + "/system/../system/Tavro/Linguistics/10.0", top},
        {world.shared.c_str(), "/elsewhere/plugins", world.shared, "/elsewhere/plugins"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root);
        std::unique_ptr<LinguisticManager> manager;
        {
            // Lives only while the manager is constructed. The folders are read afterwards, when
            // the process is back in its old working folder, so resolving them late would give a
            // different result.
            WorkingFolder inside(top);
            manager = std::make_unique<LinguisticManager>(nullptr, LM_FileSpec(c.root),
                                                          LM_FileSpec(c.plugIns));
        }
        // Taken when the manager was made: the working folder has changed back since.
        manager->GetProviderList();
        EXPECT_EQ(ProviderManager::GetInstance()->GetRootFolder().GetPath(), c.rootFolder);
        EXPECT_EQ(ProviderManager::GetInstance()->GetPlugInFolder().GetPath(), c.plugInFolder);
        // Meridian is built in and does not come from the plug-in folder, so en_US is served for
        // each root in the table, the one with ".." included.
        LM_LinguisticService *service = manager->CreateLinguisticService(nullptr, "en_US");
        EXPECT_NE(service, nullptr);
        manager->ReleaseLinguisticService(service);
    }
}

// A refusal for lack of an offer also names a shared root that cannot supply providers. The hint
// is added only for a root that does not exist or has no "Providers" folder; with that folder in
// place, as ManagerWorld creates it, the plain text remains.
TEST(ManagerConstruction, ServicesOfNoProviderNameARootWithoutProvidersData) {
    ManagerWorld &world = ManagerWorld::Get();
    TempDir empty;
    struct Case {
        const char *name;
        std::string root;
        std::string message;
    };
    // Only a path is formed here; nothing creates the folder, which is the point of the first
    // case.
    const std::string missing = world.root.file("missing");
    const std::string unserved = "CreateLinguisticService: no provider offers fr_FR";
    // The empty path is reported as "/", the root it stands for after normalising. That row
    // assumes that the machine's file system root has no "Providers" folder.
    const std::vector<Case> cases = {
        {"missing", missing,
         unserved + " (The shared data root \"" + missing + "\" does not exist)"},
        {"empty", empty.path(),
         unserved + " (The shared data root \"" + empty.path() +
             "\" holds no \"Providers\" folder)"},
        {"empty path", "",
         unserved + " (The shared data root \"/\" holds no \"Providers\" folder)"},
        {"with providers' data", world.shared, unserved},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinguisticManager manager(nullptr, LM_FileSpec(c.root.c_str()));
        EXPECT_EQ(ThrownBy([&] { manager.CreateLinguisticService(nullptr, "fr_FR"); }),
                  (Thrown{-201, c.message}));
        // By number the text is the same as by locale: the message names fr_FR, not the number 4.
        EXPECT_EQ(ThrownBy([&] { manager.CreateLinguisticService(nullptr, kFrench); }),
                  (Thrown{-201, c.message}));
        // A language that a provider offers is served whatever the root.
        LM_LinguisticService *service = manager.CreateLinguisticService(nullptr, "en_US");
        // The state of the root only explains a refusal and does not cause one, since the built-in
        // provider needs nothing from it.
        EXPECT_NE(service, nullptr);
        manager.ReleaseLinguisticService(service);
    }
}

} // namespace
} // namespace quorlex::test
