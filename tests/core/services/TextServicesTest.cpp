// The text-level spelling and hyphenation services: their factories, the text walks, and
// what their destruction lets go.

#include "IHyphenService.h"
#include "ISpellCheckedWord.h"
#include "ISpellingService.h"
#include "LMHyphenService.h"
#include "LM_DictUseType.h"
#include "LM_SpellingService.h"
#include "SpellingService.h"
#include "core/HyphenWord.h"
#include "core/SpellingManager.h"
#include "support/FakeProvider.h"
#include "support/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorlex::test {
namespace {

using Ranges = std::vector<TokenRange>;

// MakeProvider registers its languages under this string and both factory helpers ask for it, so
// the two sides have to agree. A test that wants a refusal builds its own provider with another
// language, such as de_DE.
const char kLocale[] = "en_US";

// Builds a provider that both factories accept. Tests keep the result in a local declared before
// the services made from it, so the provider is destroyed after them.
std::unique_ptr<FakeProvider> MakeProvider(const std::string &name = "Fake") {
    auto provider = std::make_unique<FakeProvider>(name);
    // Each type needs both the service and the language: without the service a factory gives null,
    // and with the service but another language it throws -201.
    for (unsigned short type : {0, 1}) {
        provider->AddService(type);
        provider->AddLanguage(kLocale, type, 0);
    }
    // Words left out here, such as "teh", "mta" and "sta", are the ones the spelling tests expect
    // to be reported.
    provider->AcceptWords({"The", "cat", "sat", "on", "mat"});
    // The order matters, since the suggestions are later compared as the list "the", "ten".
    provider->SetSpellingSuggestions("teh", {"the", "ten"});
    provider->SetHyphenationPoints("table", {HyphenPoint(1, 0, 1)});
    // The first argument of each point is what the hyphenation test reads back as its position:
    // {1} for "table", {1, 2} for "water".
    provider->SetHyphenationPoints("water", {HyphenPoint(1, 0, 1), HyphenPoint(2, 1, 16)});
    return provider;
}

// Services are given back with Release, not delete. A unique_ptr does not call its deleter for
// null, so a factory that returns null needs no extra check here.
struct SpellingDeleter {
    void operator()(ISpellingService *s) const { s->Release(); }
};
struct HyphenDeleter {
    void operator()(IHyphenService *s) const { s->Release(); }
};
using SpellingPtr = std::unique_ptr<ISpellingService, SpellingDeleter>;
using HyphenPtr = std::unique_ptr<IHyphenService, HyphenDeleter>;

// An exception from the factory leaves before any pointer is held, and a null result becomes an
// empty pointer that tests can compare with nullptr.
SpellingPtr Spelling(IProvider *provider) {
    return SpellingPtr(ISpellingService::createInstance(provider, kLocale));
}

HyphenPtr Hyphenation(IProvider *provider) {
    return HyphenPtr(IHyphenService::createInstance(provider, kLocale));
}

// Gives null when the calling thread has no service, more than one, or one of another type, so a
// leftover service fails the test instead of being inspected by mistake. The pointer is borrowed,
// and the call belongs on the thread that made the service.
FakeSpellingService *OnlyThreadSpelling() {
    const std::vector<SpellingService *> services =
        SpellingManager::GetInstance()->GetThreadServices();
    return services.size() == 1 ? dynamic_cast<FakeSpellingService *>(services[0]) : nullptr;
}

// Reaches the wrapped service through a word it makes, as the word names its owner. The result is
// borrowed and is used only while the outer service lives.
FakeHyphenService *InnerOf(IHyphenService &service) {
    IHyphenWord *word = service.Hyphenate(LM_UniString("water"));
    // The owner is read before the word is released. The static_cast relies on the word being a
    // HyphenWord, while the dynamic_cast gives null for an owner of another type.
    auto *inner = dynamic_cast<FakeHyphenService *>(static_cast<HyphenWord *>(word)->GetOwner());
    word->Release();
    return inner;
}

TEST(TextServiceFactories, RefuseMissingAndNonFactoryProviders) {
    PlainProvider plain;
    const struct {
        const char *name;
        IProvider *provider;
        Thrown thrown;
    } cases[] = {
        {"no provider", nullptr, {-5, ""}},
        {"not a service factory", &plain, {-5, "The provider creates no services"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Should a factory return a service after all, the temporary pointer releases it at once,
        // so a failing case leaves nothing registered for later ones.
        EXPECT_EQ(ThrownBy([&] { Spelling(c.provider); }), c.thrown);
        EXPECT_EQ(ThrownBy([&] { Hyphenation(c.provider); }), c.thrown);
    }
}

TEST(TextServiceFactories, GiveNullOrPassOnTheProvidersRefusal) {
    FakeProvider without("Fake"); // no spelling or hyphenation at all: null services
    EXPECT_EQ(Spelling(&without), nullptr);
    EXPECT_EQ(Hyphenation(&without), nullptr);
    FakeProvider elsewhere("Fake"); // the services, but for another language
    elsewhere.AddService(0).AddService(1);
    elsewhere.AddLanguage("de_DE", 0, 0);
    elsewhere.AddLanguage("de_DE", 1, 0);
    EXPECT_EQ(ThrownBy([&] { Spelling(&elsewhere); }), (Thrown{-201, "FakeProvider"}));
    EXPECT_EQ(ThrownBy([&] { Hyphenation(&elsewhere); }), (Thrown{-201, "FakeProvider"}));
    // Neither the null results nor the refusals may leave an entry behind. This also counts on
    // earlier tests on this thread having released their services.
    EXPECT_TRUE(SpellingManager::GetInstance()->GetThreadServices().empty());
}

TEST(TextServiceFactories, GiveTheUserDictionaryProviderUsageOneAndOthersTwo) {
    const struct {
        const char *name;
        unsigned short usage;
    } cases[] = {{"User Dictionary Only", kDictUseUserOnly}, {"Meridian", kDictUseMainAndUser}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Provider and services are made anew in each round and go at its end, so the second round
        // again finds exactly one spelling service on the thread.
        auto provider = MakeProvider(c.name);
        SpellingPtr spelling = Spelling(provider.get());
        ASSERT_NE(OnlyThreadSpelling(), nullptr); // registered for this thread
        EXPECT_EQ(OnlyThreadSpelling()->GetDictionaryUsage(), c.usage);
        HyphenPtr hyphenation = Hyphenation(provider.get());
        EXPECT_EQ(InnerOf(*hyphenation)->GetDictionaryUsage(), c.usage);
    }
}

TEST(SpellingTextService, ChecksEveryTokenOfTheTextAgainEachTime) {
    auto provider = MakeProvider();
    SpellingPtr spelling = Spelling(provider.get());
    // The stop setting is reached through the concrete class. The cast is unchecked and relies on
    // the factory making an LM_SpellingService.
    auto &service = static_cast<LM_SpellingService &>(*spelling);
    const struct {
        const char *name;
        const char *text;
        bool stopAtFirstError;
        std::vector<std::string> misspelled;
    } cases[] = {
        {"three misspellings", "The cat sat on teh mta, sta cat", false, {"teh", "mta", "sta"}},
        {"stop at the first", "The cat sat on teh mta, sta cat", true, {"teh"}},
        {"all accepted", "The cat sat on mat", false, {}},
        {"empty text", "", false, {}},
        {"punctuation only", " ... , !", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TokenizedText text("en_US", c.text);
        // Set in every round because one service serves all the cases; otherwise the stop of the
        // second case could carry over into the third.
        service.SetStopAtFirstError(c.stopAtFirstError);
        Ranges out;
        service.CheckText(text.get(), out);
        std::vector<std::string> found;
        for (const TokenRange &range : out)
            found.push_back(text.TextOf(range));
        EXPECT_EQ(found, c.misspelled);
        // A second walk checks the whole text again and appends to what is there.
        const Ranges first = out;
        service.CheckText(text.get(), out);
        // The size has to hold before the comparison below, which reads first.size() elements from
        // the second half. With the stop on, each walk adds one range, so two walks give "teh"
        // twice.
        ASSERT_EQ(out.size(), 2 * first.size());
        EXPECT_TRUE(std::equal(first.begin(), first.end(), out.begin() + first.size()));
    }
    TokenizedText text("en_US", "The teh");
    Ranges out;
    service.SetStopAtFirstError(false);
    service.CheckText(text.get(), out);
    // "The " takes four units, so "teh" starts at 4 and is 3 long. An assertion, since out[0] is
    // used next.
    ASSERT_EQ(out, (Ranges{{4, 3}}));
    ISpellCheckedWord *suggestions = service.GetTokenSuggestions(text.get(), out[0]);
    ASSERT_NE(suggestions, nullptr);
    EXPECT_EQ(ToUtf8(std::vector<LM_UniString>(suggestions->begin(), suggestions->end())),
              (std::vector<std::string>{"the", "ten"}));
    // The caller has to release the suggestions, which is done only after their strings have been
    // copied for the comparison.
    suggestions->Release();
    EXPECT_EQ(ThrownBy([&] { service.CheckText(nullptr, out); }),
              (Thrown{-201, "CheckText: no tokenizer given"}));
}

// A spelling service that keeps every word it is asked about (the way a service may keep a
// word, by assignment) and accepts the words of its list.
class KeepingSpelling : public SpellingService {
public:
    explicit KeepingSpelling(std::vector<std::string> accepted)
        : SpellingService(nullptr, 0), accepted_(std::move(accepted)) {}
    // Records the word before looking it up, so refused words are kept as well and Kept() shows
    // every word in the order asked.
    bool IsWord(LM_UniString const &word) override {
        LM_UniString kept;
        // Assigned instead of copy-constructed on purpose: if a kept string still shared its text
        // with a string the walk reuses, "cat" would later read "sat" or "mat".
        kept = word;
        kept_.push_back(kept);
        const std::string text = ToUtf8(word);
        return std::find(accepted_.begin(), accepted_.end(), text) != accepted_.end();
    }
    ISpellCheckedWord *GetSuggestions(LM_UniString const &) override { return nullptr; }
    void SetCaseSensitive(bool) override {}
    void SetDictionaryUsage(unsigned short) override {}
    void SetContext(unsigned) override {}
    // Converts only when called, after the walks, so a kept word that was changed in the meantime
    // shows up here.
    std::vector<std::string> Kept() const { return ToUtf8(kept_); }

private:
    std::vector<std::string> accepted_;
    std::vector<LM_UniString> kept_;
};

TEST(SpellingTextService, GivesEachTokenItsOwnTextAndKeptWordsStayAsTheyWere) {
    const std::string longWord(70, 'x');
    // In each case checked lists the words handed to IsWord, without spaces and punctuation, and
    // refused is that list less "a" and "cat". A hyphenated word such as "cat-like" is asked about
    // as one.
    const struct {
        const char *name;
        std::string text;
        std::vector<std::string> checked;
        std::vector<std::string> refused;
    } cases[] = {
        {"words of one length in a row",
         "cat sat mat tab cat",
         {"cat", "sat", "mat", "tab", "cat"},
         {"sat", "mat", "tab"}},
        {"lengths mixed, a long word and punctuation",
         "a cat, " + longWord + " catalogue cat-like a",
         {"a", "cat", longWord, "catalogue", "cat-like", "a"},
         {longWord, "catalogue", "cat-like"}},
        {"letters beyond ASCII", "caf\xc3\xa9 cat", {"caf\xc3\xa9", "cat"}, {"caf\xc3\xa9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The test never releases this service itself; it hands it to the wrapper and reads Kept()
        // while the wrapper still lives.
        auto *inner = new KeepingSpelling({"a", "cat"});
        SpellingPtr service(new LM_SpellingService(inner));
        TokenizedText text("en_US", c.text);
        Ranges out;
        service->CheckText(text.get(), out);
        // Checked again: the reused strings give the same words a second time.
        service->CheckText(text.get(), out);
        std::vector<std::string> refused;
        for (const TokenRange &range : out)
            refused.push_back(text.TextOf(range));
        // Neither the kept words nor the ranges are cleared between the walks, so both lists must
        // appear twice in a row. The first case gives 10 kept words and 6 refusals.
        std::vector<std::string> twice = c.checked;
        twice.insert(twice.end(), c.checked.begin(), c.checked.end());
        EXPECT_EQ(inner->Kept(), twice);
        std::vector<std::string> refusedTwice = c.refused;
        refusedTwice.insert(refusedTwice.end(), c.refused.begin(), c.refused.end());
        EXPECT_EQ(refused, refusedTwice);
    }
}

TEST(SpellingTextService, ForwardsWordCallsAndUsage) {
    auto provider = MakeProvider();
    SpellingPtr spelling = Spelling(provider.get());
    FakeSpellingService *inner = OnlyThreadSpelling();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(spelling->IsWord(LM_UniString("cat")));
    EXPECT_EQ(spelling->GetStatus(), 0u);
    // Starts as true so that the false seen afterwards can only have been written by CheckWord.
    bool reset = true;
    EXPECT_FALSE(spelling->CheckWord(LM_UniString("dgo"), &reset));
    EXPECT_FALSE(reset);
    // The status follows the latest check: 0 after the accepted "cat", 1 after the refused "dgo".
    EXPECT_EQ(spelling->GetStatus(), 1u);
    spelling->SetContext(1);
    EXPECT_EQ(inner->GetContext(), 1u);
    static_cast<LM_SpellingService &>(*spelling).SetDictionaryUsage(kDictUseMainOnly);
    EXPECT_EQ(inner->GetDictionaryUsage(), kDictUseMainOnly);
}

TEST(HyphenTextService, GivesOneElementPerTokenInTextOrder) {
    auto provider = MakeProvider();
    HyphenPtr hyphenation = Hyphenation(provider.get());
    TokenizedText text("en_US", "The table, water and ink");
    std::vector<TokenHyphenation> out(1); // kept: the walk appends
    hyphenation->HyphenateText(text.get(), out);
    // The element already there plus five tokens; the comma gets no element. The results therefore
    // start at index 1, which is why the loop reads out[i + 1].
    ASSERT_EQ(out.size(), 6u);
    const struct {
        const char *token;
        std::vector<std::uint16_t> positions;
    } expected[] = {{"The", {}}, {"table", {1}}, {"water", {1, 2}}, {"and", {}}, {"ink", {}}};
    // Words without hyphenation points still get an element, with an empty list, so tokens and
    // elements stay in step.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].token);
        EXPECT_EQ(text.TextOf(out[i + 1].range), expected[i].token);
        std::vector<std::uint16_t> positions;
        for (const HyphenPoint &point : out[i + 1].points)
            positions.push_back(point.position);
        EXPECT_EQ(positions, expected[i].positions);
    }
    const std::vector<TokenHyphenation> copy = hyphenation->HyphenateTextCopy(text.get());
    // Five and not six, because the copying form starts from a list of its own.
    EXPECT_EQ(copy.size(), 5u);
    TokenizedText empty("en_US", "");
    EXPECT_TRUE(hyphenation->HyphenateTextCopy(empty.get()).empty());
}

TEST(HyphenTextService, ForwardsWordCallsFlagAndUsage) {
    auto provider = MakeProvider();
    HyphenPtr hyphenation = Hyphenation(provider.get());
    // Fetched before the flag changes, since InnerOf hyphenates a word of its own to find the
    // service.
    FakeHyphenService *inner = InnerOf(*hyphenation);
    EXPECT_EQ(inner->GetHyphenFlag(), 1);
    hyphenation->SetHyphenFlag(false);
    EXPECT_EQ(inner->GetHyphenFlag(), 0);
    static_cast<LMHyphenService &>(*hyphenation).SetDictionaryUsage(kDictUseUserOnly);
    EXPECT_EQ(inner->GetDictionaryUsage(), kDictUseUserOnly);
    IHyphenWord *word = hyphenation->Hyphenate(LM_UniString("water"));
    EXPECT_EQ(word->GetPointCount(), 2u);
    word->Release();
}

TEST(TextServices, DestructionUnregistersOnAnyThreadAndLetsTheDictionaryServiceGo) {
    DictionaryReleaseCounter releases;
    auto provider = MakeProvider();
    // The same worker serves both runs, because the registry lists services by thread and the
    // second run has to look at the list of the thread that made them.
    Worker worker;
    SpellingPtr spelling;
    HyphenPtr hyphenation;
    worker.Run([&] {
        spelling = Spelling(provider.get());
        hyphenation = Hyphenation(provider.get());
    });
    spelling.reset(); // here, not on the thread that made it
    hyphenation.reset();
    // One release for the spelling service and one for the hyphenation service.
    EXPECT_EQ(releases.Count(), 2u);
    // Asked on this thread the list would be empty anyway, so only the worker can show that the
    // entry is gone. A switch recorded after EnableCapability would mean a service was still
    // reached.
    worker.Run([&] {
        EXPECT_TRUE(SpellingManager::GetInstance()->GetThreadServices().empty());
        provider->EnableCapability(5);
    });
    EXPECT_TRUE(provider->GetCapabilitySwitches().empty());
}

} // namespace
} // namespace quorlex::test
