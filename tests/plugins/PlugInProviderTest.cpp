// Plug-in providers: languages and their dictionary sets, update plug-ins merged with their
// bases, the plug-in's provider object made once, options kept in step with it, and the service
// checks that come before any plug-in service.
#include <gtest/gtest.h>

#include "HyphenService.h"
#include "IDictionary.h"
#include "IDictionarySet.h"
#include "LanguageLocaleTable.h"
#include "PlugInTestEnvironment.h"
#include "PlugInTestSupport.h"
#include "SpellingService.h"
#include "ThesaurusService.h"
#include "VemoUDPlugin/PlugInProviderFactory.h"
#include "VemoUDPlugin/Server.h"
#include "VemoUDPlugin/VemoUDPluginEntryPoints.h"
#include "core/ErrorCodes.h"
#include "core/ProviderManager.h"
#include "plugins/PlugInDictionary.h"
#include "plugins/PlugInDictionarySet.h"
#include "plugins/PlugInManager.h"
#include "plugins/PlugInProvider.h"
#include "support/ServiceTestSupport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace plugin_test;
using namespace quorlex;
using fakeplugin::Call;
using fakeplugin::Kind;
using quorlex::test::Thrown;
using quorlex::test::ThrownBy;

namespace {

// These three are looked up during static initialisation, before main runs, so LocaleToLanguageId
// has to work without any set-up by a test.
const LanguageIndex kEnglish = LocaleToLanguageId("en_US");
const LanguageIndex kGerman = LocaleToLanguageId("de_DE");
const LanguageIndex kFrench = LocaleToLanguageId("fr_FR");

// Language numbers and service types are both compared as unsigned short lists, so one alias
// serves for both.
typedef std::vector<unsigned short> Numbers;

// A language number that no provider registered.
constexpr LanguageIndex kUnregisteredLanguage = 9999;

// A provider read from a fake bundle with the given lines after the type lines.
class FakeBundleProvider : public ::testing::Test {
protected:
    // Writes the bundle, resets the script that steers its fake plug-in, then lets the manager
    // read the bundle into a provider. The name gives the folder its file name and is also the key
    // into scripts, so two bundles in one test need different names.
    std::unique_ptr<PlugInProvider>
    Make(const std::string &name, const std::vector<std::string> &lines,
         const std::string &typeId = "5A0E0F00-0000-4000-8000-000000000001") {
        const std::string path = dir.file(name + ".bundle");
        std::vector<std::string> all = FakeTypeLines(typeId);
        all.insert(all.end(), lines.begin(), lines.end());
        EXPECT_TRUE(MakeFakeBundle(path, all));
        fakeplugin::Script *script = ScriptOf(path);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void and this one
        // returns the provider. The tests therefore check the returned pointer themselves.
        EXPECT_NE(script, nullptr);
        if (script)
            script->Reset();
        // Stored even when null, so a test that looks the name up gets what ScriptOf answered.
        scripts[name] = script;
        return PlugInManager::GetInstance()->CreatePlugInProvider(FileURL(path));
    }
    // A spelling plug-in with three options.
    std::unique_ptr<PlugInProvider> MakeSpeller(const std::string &name = "Speller") {
        // Several tests depend on these exact lines: three options mean three property reads,
        // German is spelled but not hyphenated, French is in neither list, and there is no
        // thesaurus service.
        return Make(name, {"QVPlugInName = " + name, "QVPlugInVersion = 1",
                           "QVPlugInServices:array = SpellingService, HyphenationService",
                           "QVPlugInLanguages/SpellingService:array = en_US, de_DE",
                           "QVPlugInLanguages/HyphenationService:array = en_US",
                           "QVPlugInCapabilities:array = IgnoreNumbers, FindRepeatedWords, "
                           "IgnoreRomanNumerals"});
    }

    // A member of the fixture, so it outlives the providers, which are locals of the test bodies
    // and may still need their bundle files.
    quorlex::test::TempDir dir;
    // Plain pointers that own nothing, keyed by the name given to Make. Looking up a name that was
    // never made inserts a null pointer.
    std::map<std::string, fakeplugin::Script *> scripts;
};

TEST(PlugInProviderLanguages, KeepsOneNumberPerServiceAndEveryLocaleGiven) {
    // The empty FileURL is enough here: services and languages are added by hand and no call in
    // this test needs the plug-in's code.
    PlugInProvider provider{FileURL()};
    provider.AddService(kServiceTypeSpelling);
    provider.AddService(kServiceTypeUserDictionary);
    provider.AddLanguage("de_DE", kServiceTypeSpelling, kUserDictionaryForSpelling);
    provider.AddLanguage("de_DE", kServiceTypeSpelling, kUserDictionaryForSpelling);
    provider.AddLanguage("lang_neutral", kServiceTypeUserDictionary, kUserDictionaryForHyphenation);
    provider.AddLanguage("en_US", kServiceTypeUserDictionary, kUserDictionaryForSpelling);
    provider.AddLanguage("en_US", kServiceTypeUserDictionary, kUserDictionaryForSpelling);
    // A type outside the four adds nothing.
    provider.AddLanguage("fr_FR", kServiceTypeUnknown, kUserDictionaryForSpelling);

    // German was added twice for spelling but is listed once; the name list further down still
    // holds both entries.
    EXPECT_EQ(provider.GetLanguageList(kServiceTypeSpelling), Numbers{kGerman});
    // "lang_neutral" never joins the user-dictionary list; the declared lists keep repeats.
    EXPECT_EQ(provider.GetLanguageList(kServiceTypeUserDictionary), Numbers{kEnglish});
    // German was added with the same sub-kind but for the spelling service, and it is missing
    // here: the declared lists record what was added for user dictionaries.
    EXPECT_EQ(provider.GetDeclaredLanguageList(kUserDictionaryForSpelling),
              (Numbers{kEnglish, kEnglish}));
    EXPECT_EQ(provider.GetDeclaredLanguageList(kUserDictionaryForHyphenation),
              Numbers{kLanguageNeutral});
    // A sub-kind or a type that is none has no list.
    EXPECT_TRUE(provider.GetDeclaredLanguageList(kUserDictionaryForHyphenation + 1).empty());
    // The French call with the unknown type left no trace: this list is empty and "fr_FR" is not
    // among the names below either.
    EXPECT_TRUE(provider.GetLanguageList(kServiceTypeUnknown).empty());
    std::vector<std::string> names;
    provider.GetLanguageNames(names);
    // Names come in the order of the AddLanguage calls, across services and with repeats, so five
    // accepted calls give five names.
    EXPECT_EQ(names,
              (std::vector<std::string>{"de_DE", "de_DE", "lang_neutral", "en_US", "en_US"}));

    // Every language has a placeholder set; a service that is not offered has none.
    IDictionarySet *set = provider.GetDictionarySet(kServiceTypeSpelling, kGerman);
    // ASSERT, because the set is dereferenced on the next lines; the size check below guards the
    // read through Begin in the same way.
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetLanguage(), kGerman);
    ASSERT_EQ(set->Size(), 1u);
    IDictionary *placeholder = *set->Begin();
    EXPECT_EQ(Utf8(placeholder->GetName()), "<place holder>");
    EXPECT_STREQ(placeholder->GetPath(), "");
    EXPECT_TRUE(placeholder->IsReadOnly());
    EXPECT_TRUE(placeholder->IsActive());
    EXPECT_EQ(placeholder->GetAddedWords(), nullptr);
    // "lang_neutral" was kept out of the user-dictionary language list above, yet it has a
    // dictionary set of its own with one placeholder.
    EXPECT_EQ(provider.GetDictionarySet(kServiceTypeUserDictionary, kLanguageNeutral)->Size(), 1u);
    // Two different codes tell the caller what is missing. The thesaurus service was not added at
    // all, so it is not offered; spelling is offered but not for French, so that is not available.
    EXPECT_EQ(ThrownBy([&] { provider.GetDictionarySet(kServiceTypeThesaurus, kGerman); }),
              (Thrown{kErrorServiceNotOffered, "PlugInProvider"}));
    EXPECT_EQ(ThrownBy([&] { provider.GetDictionarySet(kServiceTypeSpelling, kFrench); }),
              (Thrown{kErrorNotAvailable, "PlugInProvider"}));
    // One missing language fails the whole request: the German set exists, but no partial list
    // comes back.
    EXPECT_EQ(ThrownBy([&] {
                  provider.GetDictionarySetList(kServiceTypeSpelling, {kGerman, kFrench});
              }),
              (Thrown{kErrorNotAvailable, "PlugInProvider"}));
    // The answer runs parallel to the request. German asked for twice gives two entries, not one.
    EXPECT_EQ(provider.GetDictionarySetList(kServiceTypeSpelling, {kGerman, kGerman}).size(), 2u);
}

TEST(PlugInProviderLanguages, GivesLocalesTheRegistryDidNotKnowNumbersOfTheirOwn) {
    PlugInProvider provider{FileURL()};
    provider.AddService(kServiceTypeSpelling);
    provider.AddLanguage("xx_PLUGIN", kServiceTypeSpelling, kUserDictionaryForSpelling);
    // Asked only after AddLanguage, which must have registered the locale with the shared
    // ProviderManager. The provider's own list has to hold the same number the manager hands out.
    const LanguageIndex number = ProviderManager::GetInstance()->GetLanguageIndex("xx_PLUGIN");
    EXPECT_GE(number, kFirstRunTimeLanguage);
    EXPECT_EQ(provider.GetLanguageList(kServiceTypeSpelling), Numbers{number});
}

TEST(PlugInProviderDictionarySets, OwnWhatIsInsertedIntoThem) {
    PlugInDictionarySet set(kGerman);
    // Inserted twice, removed once: removal takes every occurrence and deletes nothing.
    auto *extra = new PlugInDictionary(kGerman);
    // Insert takes over a raw pointer. The new set already holds its placeholder, so two inserts
    // of the same pointer bring the size to 3.
    set.Insert(set.End(), extra);
    set.Insert(set.End(), extra);
    EXPECT_EQ(set.Size(), 3u);
    // Both occurrences go, which leaves the placeholder and a size of 1. The object itself is
    // still alive, which is why it can be inserted again two lines down.
    set.Remove(extra);
    EXPECT_EQ(set.Size(), 1u);
    // Hands ownership back to the set. After the removal nothing else would delete the dictionary,
    // so dropping this line would leak it.
    set.Insert(set.End(), extra);
    // The set's destructor deletes the placeholder and extra; the sanitizer build sees a leak
    // or a double delete otherwise.
}

TEST_F(FakeBundleProvider, MergesAnUpdateWithItsBase) {
    std::unique_ptr<PlugInProvider> base =
        Make("Base", {"QVPlugInName = Base", "QVPlugInVersion = 1",
                      "QVPlugInServices:array = SpellingService, HyphenationService",
                      "QVPlugInLanguages/SpellingService:array = en_US, de_DE",
                      "QVPlugInLanguages/HyphenationService:array = en_US",
                      "QVPlugInCapabilities:array = IgnoreNumbers"});
    // The lists overlap with the base on purpose: German is in both spelling lists, French is
    // repeated, and the thesaurus is in the update alone. The bundle also has its own type id, so
    // the two do not declare the same plug-in type.
    std::unique_ptr<PlugInProvider> update =
        Make("Update",
             {"QVPlugInName = Update", "QVPlugInVersion = 1", "QVPlugInUpdate = yes",
              "QVPlugInBaseName = Base", "QVPlugInBaseVersion = 7",
              "QVPlugInServices:array = SpellingService, HyphenationService, ThesaurusService",
              "QVPlugInLanguages/SpellingService:array = de_DE, fr_FR, fr_FR",
              "QVPlugInLanguages/HyphenationService:array = de_DE",
              "QVPlugInLanguages/ThesaurusService:array = fr_FR",
              "QVPlugInCapabilities:array = IgnoreNumbers"},
             "5A0E0F00-0000-4000-8000-000000000002");
    ASSERT_TRUE(base && update);
    ASSERT_TRUE(update->IsUpdate());
    EXPECT_EQ(update->GetBaseName(), "Base");
    // The update names base version 7 while Base declares version 1. The two are linked by hand
    // below, and the merge is expected to go through all the same.
    EXPECT_EQ(update->GetBaseVersion(), "7");
    // An update's own languages wait for the merge.
    EXPECT_TRUE(update->GetLanguageList(kServiceTypeSpelling).empty());
    EXPECT_TRUE(update->GetServiceTypeList().empty());

    // Order matters: the update must know its base before MergeUpdatePlugIn runs, since the merged
    // lists start with the base's entries. The links in both directions are plain pointers; the
    // two unique_ptrs keep ownership.
    update->SetBasePlugIn(base.get());
    base->AddUpdatePlugIn(update.get());
    update->MergeUpdatePlugIn();
    EXPECT_EQ(update->GetServiceTypeList(),
              (Numbers{kServiceTypeSpelling, kServiceTypeHyphenation, kServiceTypeThesaurus}));
    // The base's languages come first, then what the update adds. English and German from the
    // base, German again dropped, French twice counted once: three numbers.
    EXPECT_EQ(update->GetLanguageList(kServiceTypeSpelling), (Numbers{kEnglish, kGerman, kFrench}));
    EXPECT_EQ(update->GetLanguageList(kServiceTypeHyphenation), (Numbers{kEnglish, kGerman}));
    // A service only the update offers is offered for the update's languages.
    EXPECT_EQ(update->GetLanguageList(kServiceTypeThesaurus), Numbers{kFrench});
    EXPECT_EQ(update->GetDictionarySet(kServiceTypeThesaurus, kFrench)->GetLanguage(), kFrench);
    std::list<IProvider *> updates;
    base->AppendUpdateProviders(updates);
    // AddUpdatePlugIn is what makes the update show up here; the merge itself works from the
    // update's side.
    EXPECT_EQ(updates, std::list<IProvider *>{update.get()});

    // The update hyphenates the languages it declared itself; its base the others.
    auto hyphenate = [&](const std::string &locale) {
        // Both counters restart, so each call of the lambda reports just its own service and the
        // two expectations below do not add up.
        scripts["Base"]->Reset();
        scripts["Update"]->Reset();
        std::unique_ptr<HyphenService> service(
            update->CreateHyphenationService(locale, kDictUseMainOnly));
        // The base's count is first and the update's second, so (0, 1) means that the update's
        // plug-in was asked and the base's was not.
        return std::make_pair(scripts["Base"]->Calls(Call::QueryHyphenation),
                              scripts["Update"]->Calls(Call::QueryHyphenation));
    };
    EXPECT_EQ(hyphenate("de_DE"), std::make_pair(0u, 1u));
    // English hyphenation is in the merged list of the update but was declared by the base, so the
    // request made to the update ends in the base's plug-in.
    EXPECT_EQ(hyphenate("en_US"), std::make_pair(1u, 0u));
}

// Runs get on count threads that start together; each thread's answer and what it threw in
// its place. The plug-in's creation hook waits until every thread has come to its
// call, so that the threads ask while the object is being made.
template <class Answer>
std::vector<Answer> OnThreadsAtOnce(std::size_t count, fakeplugin::Script &script,
                                    const std::function<Answer()> &get,
                                    std::vector<Thrown> &thrown) {
    // Sized before any thread starts, so each thread writes its own element and needs no lock.
    // This would not hold for bool, whose vector packs several answers into one byte. An entry
    // whose call throws keeps its initial value, null for pointers.
    std::vector<Answer> answers(count);
    thrown.assign(count, Thrown());
    std::atomic<bool> go{false};
    std::atomic<std::size_t> asking{0};
    // The hook runs inside the plug-in's creation and holds it up until all threads have announced
    // themselves. It captures locals of this function by reference.
    script.whileCreating = [&] {
        while (asking.load() < count)
            std::this_thread::yield();
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            // Threads wait here until the last one exists. Otherwise the first could finish its
            // call before the others had started.
            while (!go.load())
                std::this_thread::yield();
            // Counted before the call and not after it. A provider that lets one thread create
            // while the rest wait would otherwise hang: the waiting threads could not be counted,
            // and the hook would spin for them forever.
            ++asking;
            // An exception that leaves a thread's function ends the process, so it is caught
            // inside the thread and kept in that thread's slot.
            thrown[i] = ThrownBy([&] { answers[i] = get(); });
        });
    }
    go = true;
    for (std::thread &t : threads)
        t.join();
    // Cleared after the joins, when no thread can be inside the hook, and before the return
    // destroys the counter it refers to.
    script.whileCreating = nullptr;
    return answers;
}

TEST_F(FakeBundleProvider, MakesThePlugInsProviderObjectOnceForEveryThread) {
    std::unique_ptr<PlugInProvider> provider = MakeSpeller();
    ASSERT_TRUE(provider);
    fakeplugin::Script *script = scripts["Speller"];
    // Declared as a std::function because the helper deduces Answer from it; a bare lambda would
    // not match that parameter.
    const std::function<IQVPProvider *()> get = [&] { return provider->GetPlugInInterface(); };
    constexpr std::size_t kThreads = 8;
    std::vector<Thrown> thrown;

    // A failure is not kept: each thread that asked tries in its turn, never two at once, and
    // nothing is left over.
    script->failures[Call::CreateProvider] = E_FAIL;
    // Taking the lines empties the log, so that the count after the run covers this run alone.
    SystemLogLines::Take();
    // All eight threads ask while the first creation is held up, and every creation is scripted to
    // fail.
    std::vector<IQVPProvider *> seen = OnThreadsAtOnce(kThreads, *script, get, thrown);
    for (std::size_t i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i], nullptr);
        // The text carries the plug-in's result in hexadecimal. Every thread gets the full reason,
        // including those that waited while another thread failed.
        EXPECT_EQ(thrown[i], (Thrown{kErrorPlugInCall,
                                     "IID does not match: the class factory made no object "
                                     "of the interface asked for (it answered 0x80000008)"}));
    }
    // The failure is written to the system log once, however many threads met it.
    EXPECT_EQ(SystemLogLines::Take().size(), 1u);
    // Eight threads, eight attempts: a waiting thread does not take over the failure of the one
    // before it but tries again. The next line shows that the attempts did not overlap.
    EXPECT_EQ(script->Calls(Call::CreateProvider), kThreads);
    EXPECT_EQ(script->mostCreatingAtOnce, 1);
    EXPECT_EQ(script->Made(Kind::Provider), 0);
    // With the failure gone the same provider must succeed, so the eight failed attempts may not
    // have left it in a state that blocks another try.
    script->failures.clear();

    // Made exactly once; every thread gets that one object.
    seen = OnThreadsAtOnce(kThreads, *script, get, thrown);
    // The counter was not reset: eight failed attempts plus the single successful one make nine.
    EXPECT_EQ(script->Calls(Call::CreateProvider), kThreads + 1);
    EXPECT_EQ(script->mostCreatingAtOnce, 1);
    EXPECT_EQ(script->Made(Kind::Provider), 1);
    EXPECT_EQ(script->Live(Kind::Provider), 1);
    // ASSERT, because the reference count is tested through this pointer further down.
    ASSERT_NE(seen[0], nullptr);
    for (std::size_t i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(thrown[i], (Thrown{0, "no exception"}));
    }
    EXPECT_EQ(provider->GetPlugInInterface(), seen[0]);
    // Still nine: the call just made was answered with the kept object and did not go to the class
    // factory.
    EXPECT_EQ(script->Calls(Call::CreateProvider), kThreads + 1);
    // The provider holds exactly one reference: no thread's call left one behind or gave one
    // back.
    EXPECT_EQ(seen[0]->AddRef(), 2u);
    // Undoes the AddRef above. Without it the count would stay at 1 after the provider let go, and
    // the object would still be alive at the end.
    EXPECT_EQ(seen[0]->Release(), 1u);
    // ... which it gives back when it goes.
    provider.reset();
    // Live falls when an object is destroyed while Made stays at its total, so 0 and 1 together
    // mean one object made and given back.
    EXPECT_EQ(script->Live(Kind::Provider), 0);
    EXPECT_EQ(script->Made(Kind::Provider), 1);
}

TEST(PlugInProviderInterface, ABundleThatIsGoneIsATypeNotFound) {
    PlugInProvider provider{FileURL("/nonexistent/Gone.bundle")};
    // The sixteen characters of the literal fill the sixteen bytes of the id. Its value plays no
    // part in the expected text, because the absent folder ends the call first.
    provider.SetClassID(*reinterpret_cast<const CFUUIDBytes *>("0123456789abcdef"));
    EXPECT_EQ(ThrownBy([&] { provider.GetPlugInInterface(); }),
              (Thrown{kErrorPlugInCall,
                      "type not found: there is no bundle folder at /nonexistent/Gone.bundle"}));
}

TEST(PlugInProviderInterface, SaysWhyNoProviderObjectCameOfTheBundle) {
    quorlex::test::TempDir dir;
    const std::string type = "5A0E0F00-0000-4000-8000-000000000077";
    const std::string factory = "5A0E0F00-0000-4000-8000-0000000000F1";
    // A file that exists but holds plain text, so copying it into a bundle works and it is the
    // loader that turns it down.
    const std::string notAModule = dir.file("not-a-module.so");
    quorlex::test::WriteBytes(notAModule, "This is text, not code.");
    struct Case {
        const char *name;
        std::string function;                             // the factory's function name
        std::vector<std::string> more;                    // further lines of the property file
        std::string module;                               // the code copied into the bundle
        std::function<void(fakeplugin::Script &)> script; // set before the provider is asked
        std::string text;                                 // the text of the LM_exception
    };
    const std::string fake = QUORLEX_FAKE_PLUGIN_MODULE;
    // The rows fail at successive stages: the function's name and origin, loading the code, the
    // factory call, the instance, and the class factory. Texts that end in open wording are
    // prefixes, since a path or the loader's own message follows.
    const std::vector<Case> cases = {
        {"a factory that is the C library's abort",
         "abort",
         {},
         fake,
         nullptr,
         "IID does not match: the factory function \"abort\" is not the bundle's own (defined "
         "by "},
        {"a factory that is the C library's exit",
         "exit",
         {},
         fake,
         nullptr,
         "IID does not match: the factory function \"exit\" is not the bundle's own (defined by "},
        {"a factory that is no plain C name",
         "_ZN10fakeplugin7FactoryEv",
         {},
         fake,
         nullptr,
         "IID does not match: the factory function name \"_ZN10fakeplugin7FactoryEv\" is no "
         "plain C name"},
        {"a missing factory function",
         "NoSuchFactory",
         {},
         fake,
         nullptr,
         "IID does not match: the code exports no factory function \"NoSuchFactory\""},
        {"a missing module",
         fakeplugin::kFactoryFunction,
         {"CFBundleExecutable = Gone"},
         fake,
         nullptr,
         "IID does not match: the code cannot be loaded: "},
        {"a module the loader refuses",
         fakeplugin::kFactoryFunction,
         {},
         notAModule,
         nullptr,
         "IID does not match: the code cannot be loaded: "},
        {"a declining factory",
         fakeplugin::kFactoryFunction,
         {},
         fake,
         [](fakeplugin::Script &script) { script.factoryDeclines = true; },
         "IID does not match: the factory function \"FakePlugInFactory\" declined to make an "
         "instance"},
        {"a factory that throws",
         fakeplugin::kFactoryFunction,
         {},
         fake,
         [](fakeplugin::Script &script) {
             // The throw happens inside the plug-in's factory. The host has to catch it there and
             // put the thrown text at the end of its own message.
             script.factoryThrows = true;
             script.thrownText = "no licence";
         },
         "IID does not match: the plug-in threw an exception: no licence"},
        {"a factory that throws no standard exception",
         fakeplugin::kFactoryFunction,
         {},
         fake,
         [](fakeplugin::Script &script) {
             script.factoryThrows = true;
             // Something not derived from std::exception has no text to take, so the message
             // carries a fixed phrase in its place.
             script.throwsNoStandardException = true;
         },
         "IID does not match: the plug-in threw an exception: (no standard exception)"},
        {"an instance that is no class factory",
         fakeplugin::kFactoryFunction,
         {},
         fake,
         [](fakeplugin::Script &script) { script.factoryWithoutClassFactory = true; },
         "IID does not match: the factory's instance is no class factory (QueryInterface "
         "answered 0x80000004)"},
        {"a class factory that makes no provider object",
         fakeplugin::kFactoryFunction,
         {},
         fake,
         [](fakeplugin::Script &script) { script.failures[Call::CreateProvider] = E_NOINTERFACE; },
         "IID does not match: the class factory made no object of the interface asked for (it "
         "answered 0x80000004)"},
    };
    // A factory that ends the process must not pass for a finished test.
    const NoExitWhileAlive noExit;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // A folder for each row, Load0.bundle, Load1.bundle and so on, so that no row reads the
        // property file or the script of another.
        const std::string path = dir.file("Load" + std::to_string(i) + ".bundle");
        // The type lines are written out here and not taken from FakeTypeLines, because the
        // function name that the factory id leads to changes from row to row.
        std::vector<std::string> lines = {
            "CFPlugInFactories/" + factory + " = " + c.function,
            "CFPlugInTypes/" + type + ":array = " + factory,
            "QVPlugInName = Load",
            "QVPlugInVersion = 1",
            "QVPlugInServices:array = SpellingService",
            "QVPlugInLanguages/SpellingService:array = en_US",
            "QVPlugInCapabilities:array = IgnoreNumbers",
        };
        // The row's own lines come last. In the missing-module row they name an executable "Gone"
        // that is not in the bundle, although the fake module is still passed along.
        lines.insert(lines.end(), c.more.begin(), c.more.end());
        ASSERT_TRUE(MakeFakeBundle(path, lines, false, c.module));
        // Rows without a script skip ScriptOf. Some of them hold code that cannot be loaded, and
        // the others need no change to the plug-in's behaviour.
        if (c.script) {
            fakeplugin::Script *script = ScriptOf(path);
            ASSERT_NE(script, nullptr);
            c.script(*script);
        }
        std::unique_ptr<PlugInProvider> provider =
            PlugInManager::GetInstance()->CreatePlugInProvider(FileURL(path));
        // Creation succeeds even for the broken bundles, since the property file is in order. The
        // trouble shows when the plug-in's code is first needed, in the loop below.
        ASSERT_TRUE(provider);
        // Drops whatever creating the bundle and provider may have logged, so the single line
        // expected later comes from the two requests.
        SystemLogLines::Take();
        // The first need of the plug-in: the options. The host survives, and is told why.
        for (int ask = 0; ask < 2; ++ask) {
            // The second round must throw the same code and text as the first: the failure is
            // reported again to the caller, although it is logged once.
            const Thrown thrown = ThrownBy([&] { provider->GetCapabilitySet(); });
            EXPECT_EQ(thrown.code, kErrorPlugInCall);
            // Compares just the first c.text.size() characters. A thrown text shorter than that
            // gives a non-zero result and fails, with the real text printed.
            EXPECT_EQ(thrown.text.compare(0, c.text.size(), c.text), 0) << thrown.text;
        }
        // One line in the system log, however often the host asks.
        const std::vector<std::string> logged = SystemLogLines::Take();
        // ASSERT, because logged[0] is read next. Two requests and one line show that the log is
        // written for the first failure alone.
        ASSERT_EQ(logged.size(), 1u);
        const std::string start = "Error: plug-in " + path + " not loaded: " + c.text;
        EXPECT_EQ(logged[0].compare(0, start.size(), start), 0) << logged[0];
    }
}

TEST(PlugInProviderInterface, TheCompiledInPlugInIsReachedWithoutABundleAndGivenBack) {
    // The compiled-in plug-in counts the provider objects it has made and not yet destroyed.
    const int before = QVUDPlugin::InstanceCountForFactory(QVUDPlugin::FactoryID());
    auto provider = std::make_unique<PlugInProvider>(FileURL());
    // The class id and the source function replace the bundle: the empty FileURL leads to no code,
    // so the class object comes from VemoUDPluginGetClassObject and the id says which class to ask
    // for.
    provider->SetClassID(CLSID_VemoUDPlugin);
    provider->SetClassObjectSource(&VemoUDPluginGetClassObject);
    IQVPProvider *plugin = provider->GetPlugInInterface();
    ASSERT_NE(plugin, nullptr);
    // Compared with the count taken at the start and not with 1, because the count covers the
    // whole process and other providers may hold objects of the same factory.
    EXPECT_EQ(QVUDPlugin::InstanceCountForFactory(QVUDPlugin::FactoryID()), before + 1);
    void *same = nullptr;
    // Asking the object for its own interface gives the same pointer and adds a reference, which
    // the Release below hands back.
    EXPECT_EQ(plugin->QueryInterface(IID_IQVPProvider, &same), S_OK);
    EXPECT_EQ(same, plugin);
    // The provider's reference and the one QueryInterface gave.
    EXPECT_EQ(plugin->Release(), 1u);
    // Kept while the provider lives, without making another.
    EXPECT_EQ(provider->GetPlugInInterface(), plugin);
    EXPECT_EQ(QVUDPlugin::InstanceCountForFactory(QVUDPlugin::FactoryID()), before + 1);
    // The provider gives its one reference back when it goes, and the object goes with it.
    provider.reset();
    // Back at the starting count: the provider's release was the last one, so the extra reference
    // from QueryInterface was really gone.
    EXPECT_EQ(QVUDPlugin::InstanceCountForFactory(QVUDPlugin::FactoryID()), before);
}

TEST_F(FakeBundleProvider, ReadsTheOptionsOnceAndSwitchesThemInThePlugIn) {
    std::unique_ptr<PlugInProvider> provider = MakeSpeller();
    ASSERT_TRUE(provider);
    fakeplugin::Script *script = scripts["Speller"];
    // The option is already on inside the plug-in before the provider has read anything, so the
    // two disagree until the first read.
    script->options["FindRepeatedWords"] = 1;

    // Before the first read every supported option reads as off; an unknown one is an error.
    EXPECT_FALSE(provider->IsCapabilityEnabled(kQVPCapabilityFindRepeatedWords));
    // An option outside the three declared ones is an error even before the first read, so the
    // list of supported options is known without asking the plug-in.
    EXPECT_EQ(
        ThrownBy([&] { provider->IsCapabilityEnabled(kQVPCapabilityIgnoreSingleCharacterWords); }),
        (Thrown{kErrorUnknownCapability, ""}));
    // A failing read keeps the provider unsynchronised; the next call reads again.
    script->failures[Call::GetPropertyValue] = E_FAIL;
    // The scripted failure reaches the caller with the text for reading options; the check after
    // it shows that the provider does not count a failed read as done.
    EXPECT_EQ(ThrownBy([&] { provider->GetCapabilitySet(); }),
              (Thrown{kErrorPlugInCall, "getting capabilities"}));
    EXPECT_FALSE(provider->AreCapabilitiesSynchronised());
    script->failures.clear();
    // Resets this one counter, so that the 3 expected below leaves out the attempt that failed.
    script->calls[static_cast<int>(Call::GetPropertyValue)] = 0;
    const std::set<unsigned short> declared = {kQVPCapabilityIgnoreRomanNumerals,
                                               kQVPCapabilityIgnoreNumbers,
                                               kQVPCapabilityFindRepeatedWords};
    EXPECT_EQ(provider->GetCapabilitySet(), declared);
    EXPECT_EQ(provider->GetCapabilitySet(), declared);
    // Three options, one read each. The second GetCapabilitySet answers from what the provider
    // kept; reading again would have made it 6.
    EXPECT_EQ(script->Calls(Call::GetPropertyValue), 3u);
    // The set holds the supported options whether on or off; the state is a separate question. The
    // scripted 1 has now arrived, and IgnoreNumbers is supported but off.
    EXPECT_TRUE(provider->IsCapabilityEnabled(kQVPCapabilityFindRepeatedWords));
    EXPECT_FALSE(provider->IsCapabilityEnabled(kQVPCapabilityIgnoreNumbers));

    struct Case {
        const char *name;
        bool enable;
        unsigned short id;
        HRESULT failure;
        Thrown thrown;
        std::size_t switches; // SetPropertyValue calls that reached the plug-in
        bool enabledAfter;
    };
    // The rows build on each other and must keep their order. IgnoreNumbers starts off; the first
    // row turns it on, the second finds nothing to do, the refused one leaves it on, and the next
    // turns it off.
    const std::vector<Case> cases = {
        {"switch on", true, kQVPCapabilityIgnoreNumbers, S_OK, {0, "no exception"}, 1, true},
        {"already on", true, kQVPCapabilityIgnoreNumbers, S_OK, {0, "no exception"}, 0, true},
        {"refused",
         false,
         kQVPCapabilityIgnoreNumbers,
         E_FAIL,
         {kErrorPlugInCall, "setting capability"},
         0,
         true},
        {"switch off", false, kQVPCapabilityIgnoreNumbers, S_OK, {0, "no exception"}, 1, false},
        {"already off", false, kQVPCapabilityIgnoreNumbers, S_OK, {0, "no exception"}, 0, false},
        {"unknown",
         true,
         kQVPCapabilityArabicStrictFinalYeh,
         S_OK,
         {kErrorUnknownCapability, ""},
         0,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script->optionSwitches.clear();
        // Cleared for each row, or the refusal would carry over into "switch off" and make that
        // fail too.
        script->failures.clear();
        if (c.failure != S_OK)
            script->failures[Call::SetPropertyValue] = c.failure;
        EXPECT_EQ(ThrownBy([&] {
                      if (c.enable)
                          provider->EnableCapability(c.id);
                      else
                          provider->DisableCapability(c.id);
                  }),
                  c.thrown);
        // Asking for the state an option already has must not reach the plug-in, hence 0 for both
        // "already" rows. A refused switch is not recorded by the script either.
        EXPECT_EQ(script->optionSwitches.size(), c.switches);
        // IsCapabilityEnabled throws for an unsupported option, so the "unknown" row is left out
        // and its enabledAfter is not looked at.
        if (c.id != kQVPCapabilityArabicStrictFinalYeh) {
            EXPECT_EQ(provider->IsCapabilityEnabled(c.id), c.enabledAfter);
        }
    }
}

TEST_F(FakeBundleProvider, ProvidersWithoutSpellingLeaveTheOptionsAlone) {
    // Only user dictionaries: the options are never read from the plug-in.
    std::unique_ptr<PlugInProvider> dictionaries =
        Make("Dictionaries", {"QVPlugInName = Dictionaries", "QVPlugInVersion = 1",
                              "QVPlugInServices:array = UserDictionaryService",
                              "QVPlugInLanguages/UserDictionaryService:array = lang_neutral",
                              "QVPlugInCapabilities:array = IgnoreNumbers"});
    ASSERT_TRUE(dictionaries);
    // The answer comes from the property file's list. Asking for it does not make the provider
    // synchronised, as the next checks show.
    EXPECT_EQ(dictionaries->GetCapabilitySet(),
              std::set<unsigned short>{kQVPCapabilityIgnoreNumbers});
    EXPECT_FALSE(dictionaries->AreCapabilitiesSynchronised());
    EXPECT_EQ(scripts["Dictionaries"]->Calls(Call::GetPropertyValue), 0u);

    // Hyphenation only: the options are read, but switching one reaches no plug-in.
    std::unique_ptr<PlugInProvider> hyphenator =
        Make("Hyphenator", {"QVPlugInName = Hyphenator", "QVPlugInVersion = 1",
                            "QVPlugInServices:array = HyphenationService",
                            "QVPlugInLanguages/HyphenationService:array = en_US",
                            "QVPlugInCapabilities:array = IgnoreNumbers"});
    ASSERT_TRUE(hyphenator);
    // Does not throw although nothing is switched. The call does read the options first, so the
    // provider ends up synchronised with the option still off.
    hyphenator->EnableCapability(kQVPCapabilityIgnoreNumbers);
    EXPECT_TRUE(hyphenator->AreCapabilitiesSynchronised());
    EXPECT_EQ(scripts["Hyphenator"]->Calls(Call::SetPropertyValue), 0u);
    EXPECT_FALSE(hyphenator->IsCapabilityEnabled(kQVPCapabilityIgnoreNumbers));
}

TEST_F(FakeBundleProvider, KeepsTheOptionsConsistentAcrossThreads) {
    std::unique_ptr<PlugInProvider> provider = MakeSpeller();
    ASSERT_TRUE(provider);
    const unsigned short ids[] = {kQVPCapabilityIgnoreNumbers, kQVPCapabilityFindRepeatedWords,
                                  kQVPCapabilityIgnoreRomanNumerals};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                // The sum picks the option by thirds and the direction by halves. Sum 3 turns
                // option 0 on and sum 6 turns it off, so each option is switched both ways;
                // neighbouring threads work on different options in the same round.
                const unsigned short id = ids[(t + round) % 3];
                if ((t + round) % 2)
                    provider->EnableCapability(id);
                else
                    provider->DisableCapability(id);
                // The answers of both calls are dropped: another thread may switch the option at
                // any moment, so no value could be expected. They are there to mix reads with the
                // writes.
                provider->IsCapabilityEnabled(id);
                provider->GetCapabilitySet();
            }
        });
    }
    // Joined before the checks, because the script and the option state are compared below without
    // any lock.
    for (std::thread &t : threads)
        t.join();
    // After the storm, a switch still reaches the plug-in and is recorded.
    provider->DisableCapability(kQVPCapabilityIgnoreNumbers);
    // The option was turned off just before, so this is a real change. Enabling an option that is
    // already on would send nothing and prove nothing about the plug-in.
    provider->EnableCapability(kQVPCapabilityIgnoreNumbers);
    EXPECT_TRUE(provider->IsCapabilityEnabled(kQVPCapabilityIgnoreNumbers));
    // Looks at the plug-in's own value, so that the provider's record and the plug-in are shown to
    // agree.
    EXPECT_EQ(scripts["Speller"]->options["IgnoreNumbers"], 1u);
}

TEST_F(FakeBundleProvider, DecidesWhichLanguagesAServiceServes) {
    // "lang_neutral" stands here in the list of user dictionaries for spelling, while the plug-in
    // names German as its only spelling language.
    std::unique_ptr<PlugInProvider> everyLanguage =
        Make("Every", {"QVPlugInName = Every", "QVPlugInVersion = 1",
                       "QVPlugInServices:array = SpellingService, UserDictionaryService",
                       "QVPlugInLanguages/SpellingService:array = de_DE",
                       "QVPlugInLanguages/UserDictionarySpellingService:array = lang_neutral",
                       "QVPlugInCapabilities:array ="});
    // The contrast to the one above: "lang_neutral" is in the spelling list itself, and there is
    // no user-dictionary service.
    std::unique_ptr<PlugInProvider> named =
        Make("Named", {"QVPlugInName = Named", "QVPlugInVersion = 1",
                       "QVPlugInServices:array = SpellingService",
                       "QVPlugInLanguages/SpellingService:array = de_DE, lang_neutral",
                       "QVPlugInCapabilities:array ="});
    ASSERT_TRUE(everyLanguage && named);
    struct Case {
        PlugInProvider *provider;
        unsigned short type;
        const char *locale;
        unsigned short subKind;
        bool supported;
    };
    // Neutral user dictionaries open spelling to French for the first plug-in, though it lists
    // just German. In the second, "lang_neutral" among the spelling languages is a name like the
    // others: it matches itself but not French.
    const std::vector<Case> cases = {
        {everyLanguage.get(), kServiceTypeSpelling, "de_DE", kUserDictionaryForSpelling, true},
        {everyLanguage.get(), kServiceTypeSpelling, "fr_FR", kUserDictionaryForSpelling, true},
        {everyLanguage.get(), kServiceTypeUserDictionary, "fr_FR", kUserDictionaryForSpelling,
         true},
        {everyLanguage.get(), kServiceTypeUserDictionary, "fr_FR", kUserDictionaryForHyphenation,
         false},
        {named.get(), kServiceTypeSpelling, "de_DE", kUserDictionaryForSpelling, true},
        {named.get(), kServiceTypeSpelling, "lang_neutral", kUserDictionaryForSpelling, true},
        {named.get(), kServiceTypeSpelling, "fr_FR", kUserDictionaryForSpelling, false},
        {named.get(), kServiceTypeSpelling, "zz_NOWHERE", kUserDictionaryForSpelling, false},
        {named.get(), kServiceTypeHyphenation, "de_DE", kUserDictionaryForSpelling, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " type " + std::to_string(c.type));
        // The sub-kind counts for user dictionaries: French is supported by the first plug-in for
        // spelling dictionaries and not for hyphenation dictionaries, as only the former were
        // declared.
        EXPECT_EQ(c.provider->IsServiceSupported(c.provider, c.type, c.locale, c.subKind),
                  c.supported);
    }
    // Without user dictionaries of its own, a plug-in falls back on the compiled-in plug-in.
    IServiceFactory *compiledIn = ProviderManager::GetInstance()->GetUserDictionaryPlugInProvider();
    ASSERT_NE(compiledIn, nullptr);
    EXPECT_EQ(Utf8(compiledIn->GetName()), "VemoUDPlugin");
    // Finding no provider of its own is not an error here: the compiled-in plug-in steps in, and
    // the caller gets that shared object.
    EXPECT_EQ(named->FindDictionaryServiceProvider("de_DE", kUserDictionaryForSpelling),
              compiledIn);
    // A plug-in that serves the language returns itself. The choice is made per sub-kind, so the
    // same plug-in and locale fall back below when hyphenation dictionaries are asked for.
    EXPECT_EQ(everyLanguage->FindDictionaryServiceProvider("fr_FR", kUserDictionaryForSpelling),
              everyLanguage.get());
    EXPECT_EQ(everyLanguage->FindDictionaryServiceProvider("fr_FR", kUserDictionaryForHyphenation),
              compiledIn);
}

TEST_F(FakeBundleProvider, RefusesServicesBeforeAskingThePlugIn) {
    std::unique_ptr<PlugInProvider> provider = MakeSpeller();
    ASSERT_TRUE(provider);
    fakeplugin::Script *script = scripts["Speller"];
    struct Case {
        const char *name;
        // Each callable deletes what it gets, so a service made against expectation does not leak
        // and shows up as {0, "no exception"}.
        std::function<void()> create;
        // The plug-in call that is made to fail. Call::Count stands for none, for the rows where
        // the provider must refuse without any help from the plug-in.
        Call failing;
        Thrown thrown;
    };
    // The two "refuses the language" rows fail after the plug-in has made its object, so they test
    // the clean-up. The codes differ: a checker that refuses counts as not available, a hyphenator
    // that refuses as a failed plug-in call.
    const std::vector<Case> cases = {
        {"spelling of a language it lacks",
         [&] { delete provider->CreateSpellingService("fr_FR", kDictUseMainAndUser); },
         Call::Count,
         {kErrorNotAvailable, "Spelling service not supported by plug-in provider"}},
        {"hyphenation of a language it lacks",
         [&] { delete provider->CreateHyphenationService("de_DE", kDictUseMainAndUser); },
         Call::Count,
         {kErrorNotAvailable, "PlugInProvider"}},
        {"no thesaurus",
         [&] { delete provider->CreateThesaurusService(kEnglish, kDictUseMainAndUser); },
         Call::Count,
         {kErrorServiceNotOffered, "CreateThesaurusService"}},
        {"no checker",
         [&] { delete provider->CreateSpellingService("en_US", kDictUseMainOnly); },
         Call::QuerySpellChecker,
         {kErrorPlugInCall, "Creating spelling service"}},
        {"checker refuses the language",
         [&] { delete provider->CreateSpellingService("en_US", kDictUseMainOnly); },
         Call::CheckerInitialize,
         {kErrorNotAvailable, "InitNewSpellChecker"}},
        {"no hyphenator",
         [&] { delete provider->CreateHyphenationService("en_US", kDictUseMainOnly); },
         Call::QueryHyphenation,
         {kErrorPlugInCall, "Creating hyphenation service"}},
        {"hyphenator refuses the language",
         [&] { delete provider->CreateHyphenationService("en_US", kDictUseMainOnly); },
         Call::InitHyphenation,
         {kErrorPlugInCall, "PlugInHyphen"}},
        {"an unknown language number",
         [&] { delete provider->CreateSpellingService(kUnregisteredLanguage, kDictUseMainOnly); },
         Call::Count,
         {kErrorNotAvailable, "Language Not Found"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script->failures.clear();
        // Rows with Call::Count run against a plug-in that would answer normally, so the exception
        // there comes from the provider's own checks.
        if (c.failing != Call::Count)
            script->failures[c.failing] = E_FAIL;
        // The whole value is compared, code and text, because several rows share a code and differ
        // just in the step they name.
        EXPECT_EQ(ThrownBy(c.create), c.thrown);
        // Whatever the plug-in made on the way is given back.
        EXPECT_EQ(script->Live(Kind::SpellChecker), 0);
        // Checked after every row and not once at the end, so the trace names the row that left an
        // object behind.
        EXPECT_EQ(script->Live(Kind::Hyphenator), 0);
    }
}

} // namespace
