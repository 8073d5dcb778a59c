// The defaults of the word-store base, over a plain in-memory store.
#include "stores/Backstore.h"

#include "TextConversion.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace quorlex {
namespace {

// The words of a set in order, as UTF-8, for comparisons.
std::vector<std::string> Texts(const std::set<LM_UniString> &words) {
    std::vector<std::string> texts;
    for (const LM_UniString &word : words)
        texts.push_back(UniCharsToUTF8String(word.c_str()));
    return texts;
}

// Keeps its words in a std::set and overrides only the basic operations, so AddWords,
// AddWordsAndGetWords, Clear and AddWordPair run as Backstore defines them and reach the set
// through these overrides.
class SetStore : public Backstore {
public:
    explicit SetStore(bool readOnly) : Backstore(FileURL(), 1, readOnly) {}

    LM_UniString First() override {
        at = words.begin();
        return Next();
    }
    bool AtEnd() override { return atEnd; }
    LM_UniString Next() override {
        // The end shows only on the call that finds nothing: with the one word "a", First returns
        // "a" and AtEnd stays false, then Next returns an empty string and AtEnd turns true. After
        // a hit, at is already one past the returned word.
        atEnd = at == words.end();
        return atEnd ? LM_UniString() : *at++;
    }
    unsigned AddWord(const LM_UniString &word) override {
        words.insert(word);
        ++adds;
        return 0;
    }
    void GetWords(std::set<LM_UniString> &out) override { out.insert(words.begin(), words.end()); }
    unsigned RemoveWord(const LM_UniString &word) override {
        // Removing the word the iteration stands on would invalidate it; step past it first.
        if (at != words.begin() && std::prev(at)->compare(word) == 0) {
            words.erase(std::prev(at));
        } else {
            words.erase(word);
        }
        return 0;
    }

    std::set<LM_UniString> words;
    // Declared after words because members are initialized in declaration order and this one calls
    // words.begin(). Inserting into a std::set leaves the iterator valid.
    std::set<LM_UniString>::iterator at = words.begin();
    bool atEnd = true;
    // Counts the calls of AddWord, repeated words included; words inserted straight into the set
    // do not count.
    int adds = 0;
};

TEST(Backstore, AddWordsSkipsReadOnlyStoresAndAddsInSetOrderOtherwise) {
    std::set<LM_UniString> words = {LM_UniString("b"), LM_UniString("a")};
    SetStore readOnly(true);
    readOnly.AddWords(words);
    EXPECT_EQ(readOnly.adds, 0);
    SetStore writable(false);
    writable.AddWords(words);
    EXPECT_EQ(Texts(writable.words), Texts(words));
}

// Despite the read-only flag, "new" must reach the store, and out must also hold "old", which was
// there before the call.
TEST(Backstore, AddWordsAndGetWordsIgnoresReadOnlyAndReturnsEveryWord) {
    SetStore store(true);
    store.words.insert(LM_UniString("old"));
    std::set<LM_UniString> out;
    store.AddWordsAndGetWords({LM_UniString("new")}, out);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"new", "old"}));
}

TEST(Backstore, ClearRemovesEveryWordAndAnEmptyStoreReturnsAtOnce) {
    SetStore store(false);
    store.Clear();
    EXPECT_TRUE(store.words.empty());
    for (const char *w : {"one", "two", "three"})
        store.words.insert(LM_UniString(w));
    store.Clear();
    EXPECT_TRUE(store.words.empty());
}

TEST(Backstore, NotificationSwitchAndFileCopy) {
    SetStore store(false);
    EXPECT_TRUE(store.IsNotifying());
    store.SuspendNotifications();
    EXPECT_FALSE(store.IsNotifying());
    store.ResumeNotifications();
    EXPECT_TRUE(store.IsNotifying());
    EXPECT_TRUE(store.GetFileURL().IsEmpty());
    EXPECT_EQ(store.AddWordPair(LM_UniString("teh"), LM_UniString("the")), 0u);
}

} // namespace
} // namespace quorlex
