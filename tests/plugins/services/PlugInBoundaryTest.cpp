// The boundary between the host and a plug-in that fails in ways the contract does not allow: an
// exception thrown out of any operation, an enumerator that never ends. Every exported entry that
// reaches the plug-in lets only LM_exception out, and no reading of a plug-in's answer holds the
// host.
#include "ServicesTestSupport.h"

#include "IHyphenService.h"
#include "IHyphenWord.h"
#include "ISpellCheckedWord.h"
#include "ISpellingService.h"
#include "IThesaurusWord.h"
#include "core/ErrorCodes.h"
#include "core/LinguisticServiceImp.h"
#include "plugins/PlugInEnumeration.h"
#include "support/ServiceTestSupport.h"

#include <functional>

using namespace plugin_test;
using namespace quorlex;
using fakeplugin::Call;
using fakeplugin::Kind;
using quorlex::test::Thrown;
using quorlex::test::ThrownBy;

namespace {

// The deleter calls Release instead of delete, since these interfaces are given back through their
// own Release. It runs during unwinding too, so a service is given back even when the call made on
// it throws.
typedef std::unique_ptr<ISpellingService, void (*)(ISpellingService *)> TextSpelling;
typedef std::unique_ptr<IHyphenService, void (*)(IHyphenService *)> TextHyphenation;

// Most cases use the result as a temporary: it lives until the end of the full expression, so the
// service is released before the case returns or while the exception leaves it. The Live counts
// checked afterwards depend on that.
TextSpelling SpellingOf(IProvider *provider) {
    return TextSpelling(ISpellingService::createInstance(provider, "en_US"),
                        [](ISpellingService *s) { s->Release(); });
}

TextHyphenation HyphenationOf(IProvider *provider) {
    return TextHyphenation(IHyphenService::createInstance(provider, "en_US"),
                           [](IHyphenService *s) { s->Release(); });
}

// GetSuggestions can answer null when there is no list, so null is accepted here. When the call
// throws, this function is never entered and there is nothing to release.
void ReleaseSuggestions(ISpellCheckedWord *word) {
    if (word)
        word->Release();
}

// Works through the two halves of an option's life in order: first the read fails, then it
// succeeds once, then the write fails. The order matters, because EnableCapability needs the
// options read before it can reach SetPropertyValue.
TEST(PlugInBoundary, TheOptionsOfAPlugInThatThrowsAreReadAndSwitchedBehindTheBoundary) {
    KeptProvider p = ListedProvider("ThrowingPlugIn");
    fakeplugin::Script &script = *p.script;
    script.Reset();
    IProvider *provider = p.provider;
    const std::string thrown = "the fake plug-in threw";
    for (const bool standard : {true, false}) {
        SCOPED_TRACE(standard ? "a standard exception" : "no standard exception");
        script.throwsNoStandardException = !standard;
        // The options are read the first time they are needed; a failed read is tried again.
        script.throws = {Call::GetPropertyValue};
        // A standard exception passes its own text on. Anything else has no text to pass, so the
        // name of the operation stands in for it; the code is the same for both.
        const Thrown reading{kErrorPlugInCall, standard ? thrown : "getting capabilities"};
        EXPECT_EQ(ThrownBy([&] { provider->GetCapabilitySet(); }), reading);
        EXPECT_EQ(ThrownBy([&] {
                      std::set<unsigned short> out;
                      provider->GetCapabilities(out);
                  }),
                  reading);
        // Only GetPropertyValue throws here, so the error names the reading and not the setting:
        // enabling an option reads the options first.
        EXPECT_EQ(ThrownBy([&] { provider->EnableCapability(kQVPCapabilityIgnoreNumbers); }),
                  reading);
    }
    script.throws.clear();
    // This set lists the options the plug-in offers, not those switched on: the same option is
    // reported as not enabled further down.
    EXPECT_EQ(provider->GetCapabilitySet(), std::set<unsigned short>{kQVPCapabilityIgnoreNumbers});
    for (const bool standard : {true, false}) {
        SCOPED_TRACE(standard ? "a standard exception" : "no standard exception");
        script.throwsNoStandardException = !standard;
        script.throws = {Call::SetPropertyValue};
        EXPECT_EQ(ThrownBy([&] { provider->EnableCapability(kQVPCapabilityIgnoreNumbers); }),
                  (Thrown{kErrorPlugInCall, standard ? thrown : "setting capability"}));
        // A switch that failed at the plug-in must not be recorded as done. The check after the
        // loop builds on this: SetPropertyValue still throws there, and DisableCapability gets by
        // only because the option counts as off.
        EXPECT_FALSE(provider->IsCapabilityEnabled(kQVPCapabilityIgnoreNumbers));
    }
    // An option that is off already is not switched off at the plug-in.
    EXPECT_EQ(ThrownBy([&] { provider->DisableCapability(kQVPCapabilityIgnoreNumbers); }),
              (Thrown{0, "no exception"}));
}

// Runs each entry twice, once with a standard exception and once with something else, and compares
// code and text. A new entry that reaches the plug-in needs only a new row in the table.
TEST(PlugInBoundary, EveryExportedEntryTurnsWhatThePlugInThrowsIntoTheLibrarysException) {
    KeptProvider p = ListedProvider("ThrowingPlugIn");
    fakeplugin::Script &script = *p.script;
    script.Reset();
    // The CutWord case needs one break point to cut at; without it the word would have no point
    // and CutWord would not be reached.
    script.points[u"breaking"] = {QVHyphenationPoint{4, 0, 0}};
    IProvider *provider = p.provider;
    const std::string thrown = "the fake plug-in threw";

    // The expected text applies to a standard exception, and the operation replaces it otherwise.
    // With an expected code of 0 the operation is not used, which is why those rows leave it
    // empty.
    struct Case {
        const char *name;
        std::set<Call> throwing;
        std::function<void()> entry;
        Thrown expected;
        // The text when what is thrown is no standard exception: the operation's.
        const char *operation;
    };
    const std::vector<Case> cases = {
        {"ISpellingService::createInstance",
         {Call::CheckerInitialize},
         [&] { SpellingOf(provider); },
         {kErrorNotAvailable, thrown},
         "InitNewSpellChecker"},
        {"ISpellingService::createInstance, the checker itself",
         {Call::QuerySpellChecker},
         [&] { SpellingOf(provider); },
         {kErrorPlugInCall, thrown},
         "Creating spelling service"},
        {"ISpellingService::CheckText",
         {Call::IsWord},
         [&] {
             quorlex::test::TokenizedText tokens("en_US", "one two");
             std::vector<TokenRange> misspelled;
             SpellingOf(provider)->CheckText(tokens.get(), misspelled);
         },
         {kErrorPlugInCall, thrown},
         "IsWord"},
        {"ISpellingService::IsWord",
         {Call::IsWord},
         [&] { SpellingOf(provider)->IsWord(Uni("word")); },
         {kErrorPlugInCall, thrown},
         "IsWord"},
        {"ISpellingService::CheckWord",
         {Call::IsWord},
         [&] {
             bool reset = false;
             SpellingOf(provider)->CheckWord(Uni("word"), &reset);
         },
         {kErrorPlugInCall, thrown},
         "IsWord"},
        {"ISpellingService::GetSuggestions",
         {Call::GetSuggestionList},
         [&] { ReleaseSuggestions(SpellingOf(provider)->GetSuggestions(Uni("wrod"))); },
         {kErrorPlugInCall, thrown},
         "GetSuggestionList"},
        {"ISpellingService::SetContext, whose failure is ignored",
         {Call::SetContext},
         [&] { SpellingOf(provider)->SetContext(1); },
         {0, "no exception"},
         ""},
        {"a search path the plug-in throws at, which is ignored",
         {Call::CheckerSearchPath},
         [&] { SpellingOf(provider)->IsWord(Uni("word")); },
         {0, "no exception"},
         ""},
        {"IHyphenService::createInstance",
         {Call::InitHyphenation},
         [&] { HyphenationOf(provider); },
         {kErrorPlugInCall, thrown},
         "PlugInHyphen"},
        {"IHyphenService::HyphenateText",
         {Call::GetHyphenationPoints},
         [&] {
             quorlex::test::TokenizedText tokens("en_US", "breaking news");
             std::vector<TokenHyphenation> out;
             HyphenationOf(provider)->HyphenateText(tokens.get(), out);
         },
         {kErrorPlugInCall, thrown},
         "GetHyphenationPoints"},
        {"IHyphenWord::CutWord",
         {Call::CutWord},
         [&] {
             // The service is held in a variable because the word is used over several statements.
             // Locals go in reverse order, so the word is released before the service that made
             // it.
             TextHyphenation hyphenation = HyphenationOf(provider);
             IHyphenWord *word = hyphenation->Hyphenate(Uni("breaking"));
             // An ASSERT leaves only this lambda, not the test. ThrownBy then sees no exception,
             // and the comparison of codes fails as well.
             ASSERT_NE(word, nullptr);
             const std::unique_ptr<IHyphenWord, void (*)(IHyphenWord *)> held(
                 word, [](IHyphenWord *w) { w->Release(); });
             ASSERT_EQ(word->GetPointCount(), 1u);
             LM_UniString prefix, suffix;
             word->CutWord(word->begin(), prefix, suffix);
         },
         {kErrorPlugInCall, thrown},
         "CutWord"},
        {"LM_LinguisticService::QueryThesaurusWord",
         {Call::Lookup},
         [&] {
             LinguisticServiceImp service(provider, kEnglish, "en_US", kDictUseMainAndUser);
             // QueryThesaurusWord throws before ReleaseThesaurusWord is entered, so only the
             // service is left to clean up, by its destructor.
             service.ReleaseThesaurusWord(service.QueryThesaurusWord(Uni("word")));
         },
         {kErrorPlugInCall, thrown},
         "Lookup"},
        {"IWordList::AddWord of a user dictionary the plug-in keeps a copy of",
         {Call::AddWord},
         [&] {
             // The plug-in's user-dictionary objects are made while its spelling service lives.
             TextSpelling spelling = SpellingOf(provider);
             // Declared after the spelling service, so the dictionary goes first, while the
             // plug-in's copy of it can still be told. Add then carries the word to that copy, and
             // the failure comes back with the user-dictionary code, not the general plug-in one.
             TempUserDictionary user(kEnglish);
             user.Add("quorlexian");
         },
         {kErrorPlugInUserDictionary, thrown},
         "AddWord"},
    };
    for (const bool standard : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (standard ? "" : ", no standard exception"));
            // Only the calls this case names throw, so everything the entry does before them has
            // to succeed.
            script.throws = c.throwing;
            script.throwsNoStandardException = !standard;
            const Thrown got = ThrownBy(c.entry);
            EXPECT_EQ(got.code, c.expected.code);
            // For the IsWord case this expects "the fake plug-in threw" in the first round and
            // "IsWord" in the second. A case whose failure is ignored expects "no exception" in
            // both.
            EXPECT_EQ(got.text, standard || c.expected.code == 0 ? c.expected.text
                                                                 : std::string(c.operation));
            // Cleared before the next case, so that one case's failure cannot leak into another's
            // set-up.
            script.throws.clear();
            // Whatever the plug-in made on the way is given back.
            EXPECT_EQ(script.Live(Kind::SpellChecker), 0);
            EXPECT_EQ(script.Live(Kind::Hyphenator), 0);
            EXPECT_EQ(script.Live(Kind::Thesaurus), 0);
            EXPECT_EQ(script.Live(Kind::StringEnumerator), 0);
            EXPECT_EQ(script.Live(Kind::EntryEnumerator), 0);
        }
    }
}

// The host stops reading after a fixed number of items and raises the error itself. No exception
// comes from the plug-in, so one round per case is enough.
TEST(PlugInBoundary, AnEnumerationThatNeverEndsIsCutOffWithAnError) {
    KeptProvider p = ListedProvider("EndlessPlugIn");
    fakeplugin::Script &script = *p.script;
    script.Reset();
    script.endlessEnumerators = true;
    IProvider *provider = p.provider;
    // The limit is taken from the constant the host uses, so changing it does not break the test.
    // The text starts with the operation, as in "GetSuggestionList: the plug-in's enumeration did
    // not end within ...".
    auto tooLong = [](const char *operation) {
        return Thrown{kErrorPlugInCall, std::string(operation) +
                                            ": the plug-in's enumeration did not end within " +
                                            std::to_string(kMaxPlugInEnumeratedItems) + " items"};
    };
    struct Case {
        const char *name;
        std::function<void()> entry;
        Thrown expected;
    };
    const std::vector<Case> cases = {
        {"suggestions",
         [&] { ReleaseSuggestions(SpellingOf(provider)->GetSuggestions(Uni("wrod"))); },
         tooLong("GetSuggestionList")},
        {"break points",
         [&] {
             IHyphenWord *word = HyphenationOf(provider)->Hyphenate(Uni("breaking"));
             // Not reached while the cut-off works, since Hyphenate throws. If it returned
             // instead, the word would still be released and the case would fail on the missing
             // exception alone.
             if (word)
                 word->Release();
         },
         tooLong("GetHyphenationPoints")},
        {"meanings",
         [&] {
             LinguisticServiceImp service(provider, kEnglish, "en_US", kDictUseMainAndUser);
             service.ReleaseThesaurusWord(service.QueryThesaurusWord(Uni("word")));
         },
         tooLong("Lookup")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compares code and text together, so an error raised by a different operation does not
        // pass.
        EXPECT_EQ(ThrownBy(c.entry), c.expected);
        // Every enumerator given back, every record the plug-in delivered freed (the
        // sanitizer build sees a leak otherwise).
        EXPECT_EQ(script.Live(Kind::StringEnumerator), 0);
        EXPECT_EQ(script.Live(Kind::EntryEnumerator), 0);
        EXPECT_EQ(script.Live(Kind::PointEnumerator), 0);
    }
    // A plug-in that ends its enumerations is read whole again.
    script.endlessEnumerators = false;
    // The same word as in the endless case, now with two suggestions, so a cut-off that left a
    // lasting mark on the provider would show here.
    script.suggestions[u"wrod"] = {u"word", u"wood"};
    // The temporary service is released at the end of this statement, so the list is read after
    // its service was given back.
    ISpellCheckedWord *suggestions = SpellingOf(provider)->GetSuggestions(Uni("wrod"));
    ASSERT_NE(suggestions, nullptr);
    // The words are copied out in the plug-in's order before the list is released; the iterators
    // must not be used after that.
    EXPECT_EQ(Utf8(std::vector<LM_UniString>(suggestions->begin(), suggestions->end())),
              (std::vector<std::string>{"word", "wood"}));
    suggestions->Release();
}

} // namespace
