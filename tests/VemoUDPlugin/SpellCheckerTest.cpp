// The user-dictionary objects and the spell checker that answers from them: dictionary usage,
// excluded words before added ones, suggestions from pairs in dictionary order, and the
// string enumerator.
#include "PlugInFixture.h"

#include <vector>

using vemoud_test::Query;
using vemoud_test::ReadAll;
using vemoud_test::Text;

namespace {

// Runs the spell checker and the user dictionaries through the plug-in's interfaces, starting from
// the provider that the base fixture obtains. A test fills dictionaries, passes them to the
// checker with Use as an added and an excluded list, then reads answers through Check, Suggest or
// Suggestions. Use hands over raw pointers, so the tests keep their own holders of the
// dictionaries while the checker answers from them. The later tests then look at the string
// enumerator itself.
class SpellChecker : public vemoud_test::PlugInFixture {
protected:
    // The base set-up comes first because it fills provider, which the query below needs. The
    // assertion on checker ends the set-up before a null pointer would be called.
    void SetUp() override {
        PlugInFixture::SetUp();
        checker = Query<IQVPWordBasedSpellChecker>(provider.get(), ::IID_IQVPWordBasedSpellChecker);
        ASSERT_TRUE(checker);
        ASSERT_EQ(checker->Initialize("en_US"), S_OK);
    }

    // The vectors are taken by value because the call needs writable arrays, and they end with
    // this function. An empty vector passes a count of 0.
    void Use(std::vector<IQVPUserDictionary *> added, std::vector<IQVPUserDictionary *> excluded) {
        EXPECT_EQ(checker->ReInitialiseSearchPath(added.data(), unsigned(added.size()),
                                                  excluded.data(), unsigned(excluded.size())),
                  S_OK);
    }

    // The checker's answer: 0 accepted, 1 not.
    unsigned Check(const std::u16string &word) {
        Text text(word);
        // 99 is neither answer, so a call that succeeds without writing a result still fails the
        // comparison in the test.
        unsigned result = 99;
        EXPECT_EQ(checker->IsWord(text.get(), text.length(), &result), S_OK);
        return result;
    }

    // The suggestion enumerator, handed out without a reference: the reader takes one.
    boost::intrusive_ptr<IEnumQVPString> Suggestions(const std::u16string &word) {
        Text text(word);
        IEnumQVPString *strings = nullptr;
        EXPECT_EQ(checker->GetSuggestionList(text.get(), text.length(), &strings), S_OK);
        // This constructor adds a reference, unlike Adopt, which passes false. With Adopt, the
        // release at the end would give up a reference that was never taken.
        return boost::intrusive_ptr<IEnumQVPString>(strings);
    }

    // The temporary holder lives until the whole expression ends, so the enumerator stays valid
    // while ReadAll copies its strings.
    std::vector<std::u16string> Suggest(const std::u16string &word) {
        return ReadAll(Suggestions(word).get());
    }

    boost::intrusive_ptr<IQVPWordBasedSpellChecker> checker;
};

TEST_F(SpellChecker, UsageAndExcludedBeforeAdded) {
    auto added = Dictionary({u"both", u"addedonly"});
    auto excluded = Dictionary({u"both", u"excludedonly"});
    struct Case {
        LM_DictUseType usage;
        const char *word;
        unsigned result;
    };
    // A word in both lists is rejected because exclusion wins. With kDictUseMainOnly even
    // "addedonly" gets 1, since the user dictionaries are then left out.
    const std::vector<Case> cases = {
        {kDictUseMainAndUser, "both", 1},
        {kDictUseMainAndUser, "addedonly", 0},
        {kDictUseMainAndUser, "excludedonly", 1},
        {kDictUseMainAndUser, "neither", 1},
        {kDictUseUserOnly, "both", 1},
        {kDictUseUserOnly, "addedonly", 0},
        {kDictUseUserOnly, "neither", 1},
        {kDictUseMainOnly, "addedonly", 1},
        {kDictUseMainOnly, "both", 1},
    };
    Use({added.get()}, {excluded.get()});
    // This check must stay ahead of the loop: the first SetDictionaryUsage call would hide the
    // usage a new checker starts with.
    EXPECT_EQ(Check(u"addedonly"), 0u) << "a new checker consults the user dictionaries";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "usage " << c.usage << " " << c.word);
        EXPECT_EQ(checker->SetDictionaryUsage(c.usage), S_OK);
        EXPECT_EQ(Check(vemoud_test::FromASCII(c.word)), c.result);
    }
}

TEST_F(SpellChecker, EmptyListsRejectEveryWord) {
    auto added = Dictionary({u"word"});
    Use({added.get()}, {});
    EXPECT_EQ(Check(u"word"), 0u);
    // A new search path replaces the previous one: the answer for "word" goes from 0 to 1 although
    // the dictionary still holds it.
    Use({}, {});
    EXPECT_EQ(Check(u"word"), 1u);
    // Null arrays count as empty lists even when the counts beside them are 3 and 2.
    EXPECT_EQ(checker->ReInitialiseSearchPath(nullptr, 3, nullptr, 2), S_OK);
    EXPECT_EQ(Check(u"word"), 1u);
}

TEST_F(SpellChecker, ChangesOfTheWordListsShowAtOnce) {
    auto added = Dictionary({u"alpha", u"alpha"});
    // The path is set once here. All later changes go to the dictionary alone, so the answers
    // below show that the checker needs no new search path to see them.
    Use({added.get()}, {});
    Text alpha(u"alpha");
    EXPECT_EQ(added->EraseWord(alpha.get()), S_OK);
    EXPECT_EQ(Check(u"alpha"), 1u) << "one copy was remembered and erased with the word";

    std::vector<Text> three = {Text(u"one"), Text(u"two"), Text(u"three")};
    // These pointers lead into the buffers of the Text objects in three, so that vector must stay
    // unchanged while they are in use.
    std::vector<UniChar *> words = {three[0].get(), three[1].get(), three[2].get()};
    // The count decides, not the array: with 0 nothing is added although three words are there.
    EXPECT_EQ(added->AddWords(0, words.data()), S_OK);
    EXPECT_EQ(Check(u"one"), 1u);
    EXPECT_EQ(added->AddWords(3, words.data()), S_OK);
    // The sum is 0 only if all three words are accepted; after EraseAllWords it is 3 only if all
    // three are rejected.
    EXPECT_EQ(Check(u"one") + Check(u"two") + Check(u"three"), 0u);

    Text hyphenated(u"hy\u0002phen");
    EXPECT_EQ(added->AddHyphenPoint(hyphenated.get(), 2), S_OK);
    EXPECT_EQ(Check(u"hyphen"), 1u);

    EXPECT_EQ(added->EraseAllWords(), S_OK);
    EXPECT_EQ(Check(u"one") + Check(u"two") + Check(u"three"), 3u);
}

TEST_F(SpellChecker, TwoDictionaryObjectsShareNoWords) {
    auto first = Dictionary({u"mine"});
    auto second = Dictionary({});
    Use({second.get()}, {});
    EXPECT_EQ(Check(u"mine"), 1u);
}

TEST_F(SpellChecker, WordsGivenBeforeInitializeAreOnlyRemembered) {
    // Queried directly because the Dictionary helper would call Initialize before adding words.
    auto dictionary = Query<IQVPUserDictionary>(provider.get(), ::IID_IQVPUserDictionary);
    Text early(u"early");
    EXPECT_EQ(dictionary->AddWord(early.get()), S_OK);
    Use({dictionary.get()}, {});
    EXPECT_EQ(Check(u"early"), 1u);
    EXPECT_EQ(dictionary->Initialize("en_US", "/nonexistent/scratch"), S_OK);
    EXPECT_EQ(Check(u"early"), 1u);
    EXPECT_EQ(dictionary->EraseAllWords(), S_OK);
}

TEST_F(SpellChecker, WordsWithoutAUTF8FormMatchNothing) {
    // Two different lone surrogates: neither can be converted, so neither may match.
    auto added = Dictionary({std::u16string(1, u'\xD800')});
    Use({added.get()}, {});
    EXPECT_EQ(Check(std::u16string(1, u'\xDC00')), 1u);
    // The empty word is rejected too, so the failed conversion has not left an empty string behind
    // as a word.
    EXPECT_EQ(Check(u""), 1u);
    AddPair(added.get(), std::u16string(1, u'\xD800'), u"fix");
    EXPECT_TRUE(Suggest(std::u16string(1, u'\xDC00')).empty());
}

TEST_F(SpellChecker, SuggestionsComeFromPairsInDictionaryOrder) {
    auto first = Dictionary({});
    auto second = Dictionary({});
    auto third = Dictionary({});
    AddPair(first.get(), u"teh", u"the");
    AddPair(second.get(), u"teh", u"tea");
    AddPair(third.get(), u"teh", u"ten");
    Use({first.get(), second.get()}, {third.get()});
    EXPECT_EQ(Suggest(u"teh"), (std::vector<std::u16string>{u"the", u"tea"}))
        << "excluded dictionaries are not consulted";
    EXPECT_EQ(Check(u"teh"), 1u) << "a pair does not make the misspelling a word";
    // A pair works in one direction only: the correction has no suggestions of its own.
    EXPECT_TRUE(Suggest(u"the").empty());

    Text teh(u"teh");
    EXPECT_EQ(first->EraseWord(teh.get()), S_OK);
    EXPECT_EQ(Suggest(u"teh").size(), 2u) << "the misspelling alone does not erase a pair";
    EXPECT_EQ(first->EraseAllWords(), S_OK);
    EXPECT_EQ(Suggest(u"teh"), (std::vector<std::u16string>{u"tea"}));

    checker->SetDictionaryUsage(kDictUseMainOnly);
    EXPECT_TRUE(Suggest(u"teh").empty());
}

TEST_F(SpellChecker, StringEnumeratorNextSkipResetAndClone) {
    auto dictionary = Dictionary({});
    auto other = Dictionary({});
    AddPair(dictionary.get(), u"x", u"first");
    AddPair(other.get(), u"x", u"second");
    Use({dictionary.get(), other.get()}, {});
    auto strings = Suggestions(u"x");

    UniChar *out[3] = {};
    unsigned fetched = 99;
    // Three are asked for and two exist, so the call delivers both but answers S_FALSE. Callers
    // must use the fetched count, not the result, to know what arrived.
    EXPECT_EQ(strings->Next(3, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(vemoud_test::ToU16(out[1]), u"second");
    EXPECT_EQ(strings->Next(3, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);

    struct Step {
        const char *name;
        unsigned skip;
        HRESULT skipped;
        const char16_t *next;
    };
    // With two strings, skipping 5 stops at the second instead of behind it, so the following Next
    // still delivers "second".
    const std::vector<Step> steps = {
        {"skip one from the start", 1, S_OK, u"second"},
        {"skip past the end lands on the last", 5, S_FALSE, u"second"},
        {"skip nothing at the start", 0, S_OK, u"first"},
        {"skip a huge count", 0xFFFFFFFFu, S_FALSE, u"second"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Each step starts over, because the Next of the step before has moved the position.
        EXPECT_EQ(strings->Reset(), S_OK);
        EXPECT_EQ(strings->Skip(s.skip), s.skipped);
        // The fetched count may be null when one string is asked for.
        EXPECT_EQ(strings->Next(1, out, nullptr), S_OK);
        EXPECT_EQ(vemoud_test::ToU16(out[0]), s.next);
    }

    IEnumQVPString *clone = nullptr;
    EXPECT_EQ(strings->Clone(&clone), E_FAIL);
    EXPECT_TRUE(Query<IUnknown>(strings.get(), ::IID_IUnknown));
    EXPECT_FALSE(Query<IUnknown>(strings.get(), ::IID_IQVPWordBasedSpellChecker));
}

TEST_F(SpellChecker, EmptyStringEnumeratorNeverDelivers) {
    // A word without suggestions still gets an enumerator, here even before any search path was
    // set.
    auto strings = Suggestions(u"nothing");
    UniChar *out[3] = {};
    unsigned fetched = 99;
    EXPECT_EQ(strings->Skip(2), S_FALSE);
    EXPECT_EQ(strings->Next(1, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(strings->Next(0, out, &fetched), S_OK) << "nothing asked, nothing missing";
}

} // namespace
