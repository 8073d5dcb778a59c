// The in-memory word table: its fixed hash, the three kinds of entries, removal and revival,
// bucket sharing, and random sequences of operations against a plain reference model.
#include <gtest/gtest.h>

#include "VemoUDPlugin/VemoUDEngine.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

using QVUDPlugin::VemoUDEngine;

namespace {

// Checks the word table first on chosen examples and then against a simple model. The bytes inside
// a word decide its kind: a separator makes a pair ('M'), a hyphen mark without a separator makes
// a marked word ('H'), and the rest are plain ('S'). The one-byte strings here are joined into
// words to build these forms. Answer turns the results of table and model into comparable text,
// and the last test sends the same random operations to both.
const std::string kPair(1, VemoUDEngine::kPairSeparator);
const std::string kMark0(1, VemoUDEngine::kFirstHyphenMark);
// A second mark makes it possible to build words that have the same letters but differ in their
// marks.
const std::string kMark1(1, static_cast<char>(VemoUDEngine::kFirstHyphenMark + 1));

// A lookup's answer as text: "none" or "=" and the string.
std::string Answer(const char *text) { return text ? std::string("=") + text : "none"; }
// The "=" keeps an empty text apart from no answer: "" becomes "=", while a null pointer becomes
// "none".
std::string Answer(const std::string &text) { return "=" + text; }
std::string Answer(const std::string *text) { return text ? Answer(*text) : "none"; }

TEST(VemoUDEngine, HashIsTheFixedOneOverSignedBytes) {
    struct Case {
        const char *name;
        std::string word;
        std::uint64_t hash;
    };
    // Each byte c turns the hash h into c + (h << 6) + (h << 16) - h, starting from 0. An unsigned
    // reading of 0xC3 would give 195 and so another hash.
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"one byte", "a", 97},
        // 98 + (97 << 6) + (97 << 16) - 97
        {"two bytes", "ab", 6363201},
        // A byte above 0x7F counts as negative: 0xC3 is -61.
        {"high byte", "\xC3", 0xFFFFFFFFFFFFFFC3ull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VemoUDEngine::hashWord(c.word.c_str()), c.hash);
    }
}

TEST(VemoUDEngine, WordFormsGiveTypeKeyAndText) {
    struct Case {
        const char *name;
        std::string word;
        char type;
        std::string key;
        std::string text;
    };
    // The separator is decisive: a word with both a mark and a separator is a pair, and its key
    // keeps the mark. In a marked word the key loses the marks and the text is the whole word.
    const std::vector<Case> cases = {
        {"plain", "word", 'S', "word", "word"},
        {"pair", "teh" + kPair + "the", 'M', "teh", "the"},
        {"pair with marks", "te" + kMark0 + "h" + kPair + "the", 'M', "te" + kMark0 + "h", "the"},
        {"marked", "hy" + kMark0 + "phen" + kMark1 + "ate", 'H', "hyphenate",
         "hy" + kMark0 + "phen" + kMark1 + "ate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VemoUDEngine::get_word_type(c.word.c_str()), c.type);
        VemoUDEngine table;
        ASSERT_TRUE(table.add(c.word.c_str()));
        const VemoUDEngine::Entry *entry = table.findEntry(c.key.c_str(), c.type);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->key, c.key);
        EXPECT_EQ(entry->text, c.text);
        EXPECT_EQ(entry->word, c.word);
    }
}

TEST(VemoUDEngine, PlainWordIsAddedOnceRemovedAndRevived) {
    VemoUDEngine table;
    EXPECT_EQ(table.bucketCount(), 500);
    EXPECT_TRUE(table.add("Word"));
    // Adding a live word again succeeds and leaves a single entry; a second entry would survive
    // the one removal below.
    EXPECT_TRUE(table.add("Word"));
    EXPECT_TRUE(table.spellcheck("Word"));
    EXPECT_FALSE(table.spellcheck("word")) << "letter case makes another word";
    EXPECT_TRUE(table.remove("Word"));
    EXPECT_FALSE(table.spellcheck("Word"));
    EXPECT_TRUE(table.remove("Word")) << "removing an absent word still succeeds";
    EXPECT_TRUE(table.add("Word"));
    EXPECT_TRUE(table.spellcheck("Word"));
    // One entry: removing once hides it again.
    table.remove("Word");
    EXPECT_FALSE(table.spellcheck("Word"));
}

TEST(VemoUDEngine, PairsSuggestAndMarkedWordsHyphenateButNeitherIsAWord) {
    VemoUDEngine table;
    table.add(("teh" + kPair + "the").c_str());
    table.add(("hy" + kMark0 + "phen").c_str());
    EXPECT_STREQ(table.suggest("teh"), "the");
    EXPECT_FALSE(table.spellcheck("teh"));
    EXPECT_EQ(table.suggest("the"), nullptr);
    EXPECT_EQ(Answer(table.hyphenate("hyphen")), Answer("hy" + kMark0 + "phen"));
    EXPECT_FALSE(table.spellcheck("hyphen"));
    // The part in front of a mark is no key; only the full word without its marks is.
    EXPECT_EQ(table.hyphenate("hy"), nullptr);
}

TEST(VemoUDEngine, RemovingOneOfTwoPairsOfAMisspellingKeepsTheOther) {
    VemoUDEngine table;
    const std::string first = "teh" + kPair + "the";
    const std::string second = "teh" + kPair + "tea";
    table.add(first.c_str());
    table.add(second.c_str());
    EXPECT_STREQ(table.suggest("teh"), "the") << "the first added is found first";
    // Removal compares the whole word with its separator, so the other pair under the key "teh"
    // stays.
    table.remove(second.c_str());
    EXPECT_STREQ(table.suggest("teh"), "the");
    table.remove(first.c_str());
    EXPECT_EQ(table.suggest("teh"), nullptr);
    table.add(second.c_str());
    EXPECT_STREQ(table.suggest("teh"), "tea");
    // The misspelling alone is a plain word: it removes no pair.
    table.remove("teh");
    EXPECT_STREQ(table.suggest("teh"), "tea");

    // Both words have the key "abcd" and differ only in the place and value of the mark. Removing
    // the second must leave the first to be found.
    const std::string marks0 = "ab" + kMark0 + "cd";
    const std::string marks1 = "a" + kMark1 + "bcd";
    table.add(marks0.c_str());
    table.add(marks1.c_str());
    table.remove(marks1.c_str());
    EXPECT_EQ(Answer(table.hyphenate("abcd")), Answer(marks0));
}

TEST(VemoUDEngine, WordsSharingABucketAreAllFound) {
    // Two different short words that the fixed hash puts into one bucket.
    std::vector<std::string> byBucket(VemoUDEngine::kBucketCount);
    std::string a, b;
    // There are 26 * 26 = 676 two-letter words for 500 buckets, so two of them must share one.
    // Both loops end as soon as b is set.
    for (char x = 'a'; x <= 'z' && b.empty(); ++x) {
        for (char y = 'a'; y <= 'z' && b.empty(); ++y) {
            const std::string w{x, y};
            // A reference, so that the assignment below records the word in its bucket's slot.
            std::string &seen = byBucket[VemoUDEngine::hashWord(w.c_str()) % 500];
            if (seen.empty()) {
                seen = w;
            } else {
                a = seen;
                b = w;
            }
        }
    }
    ASSERT_FALSE(b.empty());
    VemoUDEngine table;
    table.add(a.c_str());
    table.add(b.c_str());
    EXPECT_TRUE(table.spellcheck(a.c_str()));
    EXPECT_TRUE(table.spellcheck(b.c_str()));
    // Removing the word that was added first must not cut off the other one in the same bucket.
    table.remove(a.c_str());
    EXPECT_FALSE(table.spellcheck(a.c_str()));
    EXPECT_TRUE(table.spellcheck(b.c_str()));
}

// The reference: every word ever added, in the order first added, with its removed flag.
class ReferenceTable {
public:
    // A known word only has its removed flag cleared. It keeps its old place, so a revived pair
    // again comes before pairs added after it.
    void add(const std::string &word) {
        auto it = index.find(word);
        if (it != index.end()) {
            entries[it->second].removed = false;
            return;
        }
        // The size before the push is the position the new entry will get.
        index[word] = entries.size();
        Entry e{word, VemoUDEngine::get_word_type(word.c_str()), "", "", false};
        if (e.type == 'M') {
            // The split is at the first separator: the key is what stands before it and the text
            // is what follows.
            const std::size_t separator = word.find(VemoUDEngine::kPairSeparator);
            e.key = word.substr(0, separator);
            e.text = word.substr(separator + 1);
        } else if (e.type == 'H') {
            for (char c : word)
                if (!VemoUDEngine::isHyphenMark(c))
                    e.key += c;
            e.text = word;
        } else {
            e.key = e.text = word;
        }
        entries.push_back(e);
    }
    void remove(const std::string &word) {
        auto it = index.find(word);
        if (it != index.end())
            entries[it->second].removed = true;
    }
    // Looks up the complete spelling whatever its type. A live pair is found by its full form with
    // the separator, but not by its misspelling alone.
    bool spellcheck(const std::string &word) const {
        auto it = index.find(word);
        return it != index.end() && !entries[it->second].removed;
    }
    // The text of the first live entry of the type with the key; null when none.
    const std::string *find(const std::string &key, char type) const {
        // Scanning in the order of first adding makes the earliest live entry win, the rule the
        // table has to match. The returned pointer holds only until the next add, which may move
        // the entries.
        for (const Entry &e : entries)
            if (!e.removed && e.type == type && e.key == key)
                return &e.text;
        return nullptr;
    }

private:
    struct Entry {
        std::string word;
        char type;
        std::string key;
        std::string text;
        bool removed;
    };
    std::vector<Entry> entries;
    // Maps a word to its position in entries. Nothing is ever erased from there, so the positions
    // stay valid.
    std::map<std::string, std::size_t> index;
};

TEST(VemoUDEngine, AgreesWithAReferenceOverRandomSequences) {
    // The standard fixes the numbers mt19937 gives for a seed, so a failing sequence can be
    // repeated.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Few letters, so that keys repeat among plain words, pairs and marked words.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        // One to three letters out of a, b and c give only 3 + 9 + 27 = 39 different keys.
        auto letters = [&] {
            std::string s;
            for (int i = 0, n = 1 + pick(3); i < n; ++i)
                s += static_cast<char>('a' + pick(3));
            return s;
        };
        auto word = [&] {
            std::string w = letters();
            switch (pick(3)) {
            case 1:
                return w + kPair + letters();
            case 2:
                // The position runs from 0 to the length inclusive, so a mark can also stand at
                // the very start or end.
                w.insert(static_cast<std::size_t>(pick(static_cast<int>(w.size()) + 1)), 1,
                         static_cast<char>(VemoUDEngine::kFirstHyphenMark + pick(3)));
                return w;
            default:
                return w;
            }
        };
        VemoUDEngine table;
        ReferenceTable reference;
        for (int step = 0; step < 20000; ++step) {
            const std::string w = word();
            switch (pick(5)) {
            case 0:
                EXPECT_TRUE(table.add(w.c_str()));
                reference.add(w);
                break;
            case 1:
                EXPECT_TRUE(table.remove(w.c_str()));
                reference.remove(w);
                break;
            case 2:
                // Fatal, because once table and model differ, later differences would say nothing
                // new.
                ASSERT_EQ(table.spellcheck(w.c_str()), reference.spellcheck(w)) << w;
                break;
            case 3: {
                // Lookups use plain letters, since the keys of the pairs and marked words built
                // here contain no marks.
                const std::string key = letters();
                ASSERT_EQ(Answer(table.suggest(key.c_str())), Answer(reference.find(key, 'M')))
                    << key;
                break;
            }
            default: {
                const std::string key = letters();
                ASSERT_EQ(Answer(table.hyphenate(key.c_str())), Answer(reference.find(key, 'H')))
                    << key;
                break;
            }
            }
        }
    }
}

} // namespace
