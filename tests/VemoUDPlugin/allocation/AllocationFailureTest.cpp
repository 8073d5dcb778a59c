// The compiled-in plug-in when memory runs out: every operation that answers with a result
// answers E_OUTOFMEMORY instead of letting std::bad_alloc out, a word it could not take is
// neither remembered nor found, and nothing is lost on the way (the sanitizer build's leak check
// sees what would be). The program replaces the global allocation functions so that a test can
// make exactly one allocation fail: the first, the second, ... until the operation needs no more.
#include "../PlugInFixture.h"
#include "AllocationFunctions.h"

#include "VemoUDPlugin/QVPlugInUserDictionary.h"
#include "VemoUDPlugin/VemoUDPluginEntryPoints.h"

#include <gtest/gtest.h>

#include <functional>

namespace vemoud_test {
namespace {

// Runs the call with its allocation number `before` failing; true when that failure was made.
template <class Call> bool WithAllocationFailing(long before, Call &&call) {
    FailAllocationAfter(before);
    call();
    return StopFailingAllocations();
}

// The longest a loop over failing allocations may run: more allocations than any one of the
// plug-in's operations makes.
constexpr long kMostAllocations = 200;

class AllocationFailure : public PlugInFixture {
protected:
    // Each allocation of the operation fails once, in turn: the result is always S_OK or a
    // failure (E_OUTOFMEMORY; E_FAIL where the entry points answer so), never an exception, and
    // check(result, failed) sees the state after it.
    // Stops once the operation ran without meeting the failure.
    void EachAllocationFailing(const std::function<HRESULT()> &operation,
                               const std::function<void()> &prepare,
                               const std::function<void(HRESULT, bool)> &check) {
        for (long before = 0; before < kMostAllocations; ++before) {
            SCOPED_TRACE("allocation " + std::to_string(before) + " fails");
            prepare();
            HRESULT result = S_OK;
            bool threw = false;
            const bool failed = WithAllocationFailing(before, [&] {
                try {
                    result = operation();
                } catch (...) {
                    threw = true;
                }
            });
            EXPECT_FALSE(threw);
            if (failed) {
                EXPECT_TRUE(result == E_OUTOFMEMORY || result == E_FAIL || result == S_OK)
                    << result;
            } else {
                EXPECT_EQ(result, S_OK);
            }
            check(result, failed);
            if (!failed)
                return;
        }
        ADD_FAILURE() << "the operation never ran to its end";
    }
};

TEST_F(AllocationFailure, AWordTheTableCannotTakeIsNeitherRememberedNorFound) {
    boost::intrusive_ptr<IQVPUserDictionary> dictionary;
    auto *own = static_cast<QVUDPlugin::QVPlugInUserDictionary *>(nullptr);
    Text kept(u"kept");
    Text added(u"added");
    EachAllocationFailing([&] { return dictionary->AddWord(added.get()); },
                          [&] {
                              dictionary = Dictionary({u"kept"});
                              own = static_cast<QVUDPlugin::QVPlugInUserDictionary *>(
                                  dictionary.get());
                          },
                          [&](HRESULT result, bool) {
                              const bool found = own->getDictProvider()->spellcheck("added");
                              EXPECT_EQ(found, result == S_OK);
                              EXPECT_TRUE(own->getDictProvider()->spellcheck("kept"));
                              // Erasing everything takes out what is remembered: a word that
                              // was not taken was not remembered either.
                              EXPECT_EQ(dictionary->EraseAllWords(), S_OK);
                              EXPECT_FALSE(own->getDictProvider()->spellcheck("kept"));
                              EXPECT_EQ(dictionary->AddWord(added.get()), S_OK);
                              EXPECT_TRUE(own->getDictProvider()->spellcheck("added"));
                          });
}

TEST_F(AllocationFailure, NoOperationLetsAnExceptionOut) {
    Text word(u"wrod");
    Text correction(u"word");
    Text marked(u"ab\u0002cd");
    Text plain(u"abcd");
    boost::intrusive_ptr<IQVPUserDictionary> dictionary;
    boost::intrusive_ptr<IQVPWordBasedSpellChecker> checker;
    boost::intrusive_ptr<IQVPHyphenation> hyphenator;
    auto prepare = [&] {
        dictionary = Dictionary({u"wrod", u"ab\u0002cd"});
        AddPair(dictionary.get(), u"wrod", u"word");
        checker = Query<IQVPWordBasedSpellChecker>(provider.get(), ::IID_IQVPWordBasedSpellChecker);
        hyphenator = Query<IQVPHyphenation>(provider.get(), ::IID_IQVPHyphenation);
        IQVPUserDictionary *list[] = {dictionary.get()};
        ASSERT_EQ(checker->ReInitialiseSearchPath(list, 1, nullptr, 0), S_OK);
        ASSERT_EQ(hyphenator->ReInitialiseSearchPath(list, 1, nullptr, 0), S_OK);
    };
    struct Case {
        const char *name;
        std::function<HRESULT()> operation;
    };
    const std::vector<Case> cases = {
        {"Initialize", [&] { return dictionary->Initialize("en_US", "/nonexistent"); }},
        {"AddWords",
         [&] {
             UniChar *words[] = {correction.get(), plain.get()};
             return dictionary->AddWords(2, words);
         }},
        {"AddWordPair", [&] { return dictionary->AddWordPair(correction.get(), word.get()); }},
        {"EraseWord", [&] { return dictionary->EraseWord(word.get()); }},
        {"EraseAllWords", [&] { return dictionary->EraseAllWords(); }},
        {"IsWord",
         [&] {
             unsigned result = 0;
             return checker->IsWord(word.get(), word.length(), &result);
         }},
        {"GetSuggestionList",
         [&] {
             IEnumQVPString *out = nullptr;
             const HRESULT result = checker->GetSuggestionList(word.get(), word.length(), &out);
             if (out) {
                 out->AddRef();
                 out->Release();
             }
             return result;
         }},
        {"ReInitialiseSearchPath",
         [&] {
             IQVPUserDictionary *list[] = {dictionary.get(), dictionary.get()};
             return checker->ReInitialiseSearchPath(list, 2, list, 2);
         }},
        {"GetHyphenationPoints",
         [&] {
             IEnumHyphenationPoint *out = nullptr;
             const HRESULT result =
                 hyphenator->GetHyphenationPoints(plain.get(), plain.length(), &out);
             delete out;
             return result;
         }},
        {"CutWord",
         [&] {
             QVHyphenationPoint point{1, 0, 0};
             UniChar *prefix = nullptr;
             UniChar *suffix = nullptr;
             const HRESULT result =
                 hyphenator->CutWord(plain.get(), plain.length(), &point, &prefix, &suffix);
             SysFreeString(prefix);
             SysFreeString(suffix);
             return result;
         }},
        {"QueryInterface for a user dictionary",
         [&] {
             void *out = nullptr;
             const HRESULT result = provider->QueryInterface(::IID_IQVPUserDictionary, &out);
             if (out)
                 static_cast<IUnknown *>(out)->Release();
             return result;
         }},
        {"GetPropertyValue",
         [&] {
             unsigned value = 0;
             return provider->GetPropertyValue("IgnoreNumbers", &value);
         }},
        {"SetPropertyValue", [&] { return provider->SetPropertyValue("IgnoreNumbers", 1); }},
        {"VemoUDPluginGetClassObject",
         [&] {
             void *out = nullptr;
             const HRESULT result = VemoUDPluginGetClassObject(::IID_IQVPProvider, &out);
             if (out)
                 static_cast<IUnknown *>(out)->Release();
             return result;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EachAllocationFailing(c.operation, prepare, [](HRESULT, bool) {});
    }
}

} // namespace
} // namespace vemoud_test
