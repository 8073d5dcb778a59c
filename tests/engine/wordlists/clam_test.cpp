// Clam word lists: file layout, open statuses, and a clam changed by many random adds and
// deletes checked against std::set after reopening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/word.h"
#include "engine/wordlists/clam.h"
#include "support/TestSupport.h"
#include "wordlist_fixtures.h"

namespace quorlex {
namespace {

using test::Cache;
using test::Phon;
using test::ReadFile;
using test::WriteFile;

// Collects the words from mer_clam_next until it returns 0. The rewind comes first, so the result
// does not depend on where an earlier listing stopped; a listing already under way on the same
// clam loses its place.
std::vector<std::string> List(mer_clam *clam) {
    std::vector<std::string> words;
    char word[256];
    mer_clam_rewind(clam);
    while (mer_clam_next(word, sizeof word, clam))
        words.push_back(word);
    return words;
}

TEST(Clam, NewFileIsOneRootBlock) {
    test::TempDir dir;
    Phon english(1);
    Cache cache(5, 10);
    // Starts at a value other than 0, so the check below shows that the open really wrote the
    // status.
    std::uint32_t status = 9;
    const std::string path = dir.file("new.clam");
    mer_clam *clam = mer_multi_clamopen(path.c_str(), nullptr, MER_CLAM_CREATE, cache.cache,
                                        english.phon, 0, &status);
    ASSERT_NE(clam, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(mer_clamclose(clam), 1);
    // The comparison covers the whole block: the file must be exactly 1024 bytes long, with zeros
    // after the ten bytes of the head.
    std::vector<unsigned char> expected(1024, 0);
    // version 6, language 1, used end 10 with the leaf bit, then the sentinel entry:
    // value 0 (2 bytes), drop count 0, the group bytes 15 15 and a NUL.
    const unsigned char head[] = {6, 1, 0x0A, 0x80, 0, 0, 0, 15, 15, 0};
    std::copy(std::begin(head), std::end(head), expected.begin());
    EXPECT_EQ(ReadFile(path), expected);
}

// Makes one good file, derives damaged or older variants from it by changing a few header bytes,
// and opens them through one table. The status must tell the reasons apart: 2 for a missing file,
// 3 for damaged content, 5 for the version and 6 for the language.
TEST(Clam, OpenStatuses) {
    test::TempDir dir;
    Phon english(1), german(2);
    Cache cache(5, 10);
    const std::string good = dir.file("good.clam");
    {
        std::uint32_t status = 0;
        mer_clam *clam = mer_multi_clamopen(good.c_str(), nullptr, MER_CLAM_CREATE, cache.cache,
                                            english.phon, 0, &status);
        ASSERT_NE(clam, nullptr);
        ASSERT_EQ(mer_clam_add("house", clam), 1);
        // The clam has to be closed before its bytes are read below, as changed blocks may wait in
        // the cache until then.
        ASSERT_EQ(mer_clamclose(clam), 1);
    }
    std::vector<unsigned char> bytes = ReadFile(good);
    std::vector<unsigned char> version7 = bytes;
    version7[0] = 7;
    WriteFile(dir.file("v7.clam"), version7);
    WriteFile(dir.file("empty.clam"), {});
    // Two full blocks, so the length is a valid multiple of 1024 and just the content can be at
    // fault.
    WriteFile(dir.file("zeros.clam"), std::vector<unsigned char>(2048, 0));
    std::vector<unsigned char> old = bytes; // the older layout: language in byte 0, version 5
    // In the current layout bytes 0 and 1 are version 6 and language 1. Here byte 0 becomes the
    // language and byte 1 is cleared; the rest of the good file stays as it was.
    old[0] = 1;
    old[1] = 0;
    WriteFile(dir.file("old.clam"), old);
    std::vector<unsigned char> bad_end = bytes; // used end past the block
    // Both bytes set give 0xFFFF. Even without the leaf bit this leaves 0x7FFF, or 32767, far past
    // the 1024 bytes of a block.
    bad_end[2] = 0xFF;
    bad_end[3] = 0xFF;
    WriteFile(dir.file("badend.clam"), bad_end);

    // The status serves twice: it is the code the open must report, and 0 also means that a clam
    // must come back. The phon is borrowed from the fixtures above, which outlive the table.
    struct Case {
        const char *name;
        std::string path;
        mer_phon *phon;
        std::uint32_t status;
    };
    // The flags passed below are 0, without MER_CLAM_CREATE, so the missing file is reported and
    // not made. The good file appears twice, and just the phon decides between status 0 and 6.
    const std::vector<Case> cases = {
        {"good", good, english.phon, 0},
        {"missing", dir.file("missing.clam"), english.phon, 2},
        {"empty file", dir.file("empty.clam"), english.phon, 3},
        {"only zero blocks", dir.file("zeros.clam"), english.phon, 3},
        {"version 7", dir.file("v7.clam"), english.phon, 5},
        {"other language", good, german.phon, 6},
        {"older layout", dir.file("old.clam"), english.phon, 0},
        {"used end past the block", dir.file("badend.clam"), english.phon, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects 99, so an open that left the status alone would fail the check.
        std::uint32_t status = 99;
        mer_clam *clam =
            mer_multi_clamopen(c.path.c_str(), nullptr, 0, cache.cache, c.phon, 0, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(clam != nullptr, c.status == 0);
        // For the failed opens clam is null here, so the loop also relies on mer_clamclose
        // accepting a null pointer.
        mer_clamclose(clam);
    }
    // The older layout is upgraded when opened for writing.
    EXPECT_EQ(ReadFile(dir.file("old.clam"))[0], 6);
    // Language 1 has moved from byte 0 to byte 1, and the version now stands in byte 0.
    EXPECT_EQ(ReadFile(dir.file("old.clam"))[1], 1);
    std::uint32_t status = 0;
    const std::uint16_t name[] = {'x', 0};
    // An open without a phon is refused with the same status as a clam of another language. The
    // name is UTF-16 and ends with a zero unit.
    EXPECT_EQ(mer_u_clamopen(name, 0, cache.cache, nullptr, &status), nullptr);
    EXPECT_EQ(status, 6u);
}

TEST(Clam, ReadOnlyFileOpensReadOnly) {
    test::TempDir dir;
    Phon english(1);
    Cache cache(5, 10);
    const std::string path = dir.file("ro.clam");
    std::uint32_t status = 0;
    mer_clam *clam = mer_multi_clamopen(path.c_str(), nullptr, MER_CLAM_CREATE, cache.cache,
                                        english.phon, 0, &status);
    ASSERT_NE(clam, nullptr);
    mer_clamclose(clam);
    // Taken after the creating clam is closed, this copy is what the file must still equal after
    // the refused changes and the second close.
    std::vector<unsigned char> bytes = ReadFile(path);
    // A read-only open: the flag is given, adding fails and finds still work.
    clam = mer_multi_clamopen(path.c_str(), nullptr, MER_CLAM_READONLY, cache.cache, english.phon,
                              0, &status);
    ASSERT_NE(clam, nullptr);
    EXPECT_TRUE(clam->flags & MER_CLAM_READONLY);
    EXPECT_EQ(mer_clam_add("word", clam), 0);
    EXPECT_EQ(mer_clam_delete("word", clam), 0);
    mer_clamclose(clam);
    EXPECT_EQ(ReadFile(path), bytes);
}

// The table rows run in order against one clam, so later rows depend on earlier ones: "apple" is
// already there when it is added again, and the second "teh" pair meets the first.
TEST(Clam, WordsPairsAndLimits) {
    test::TempDir dir;
    Phon english(1);
    Cache cache(5, 10);
    const std::string path = dir.file("words.clam");
    std::uint32_t status = 0;
    mer_clam *clam = mer_multi_clamopen(path.c_str(), nullptr, MER_CLAM_CREATE, cache.cache,
                                        english.phon, 0, &status);
    ASSERT_NE(clam, nullptr);
    // These two lengths sit on either side of the limit: 63 bytes is accepted and 64 is refused.
    const std::string long63(63, 'a'), long64(64, 'b');
    struct Case {
        const char *name;
        std::string word;
        int added;
    };
    // Byte 4 marks a hyphenation point inside a word and byte 8 parts a word from its correction.
    // The last row splits its literal because a hex escape takes in all the hex digits that
    // follow: in "\x04bc" the letters b and c would become part of the escape.
    const std::vector<Case> adds = {
        {"plain", "apple", 1},
        {"same word again", "apple", 1},
        {"hyphenated", "ba\x04nana", 1},
        {"pair", "teh\x08the", 1},
        {"pair replaced", "teh\x08tea", 1},
        {"63 bytes", long63, 1},
        {"64 bytes", long64, 0},
        {"empty", "", 0},
        {"pair without correction", "abc\x08", 0},
        {"pair with marks",
         "a\x04"
         "bc\x08xyz",
         0},
    };
    for (const Case &c : adds) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mer_clam_add(c.word.c_str(), clam), c.added);
    }
    // The order is that of the keys: the 63 a's come before "apple" because 'a' sorts before 'p'
    // in the second place. "teh" appears once, with the later correction, and the refused words
    // have left nothing behind.
    const std::vector<std::string> expected = {long63, "apple", "ba\x04nana", "teh\x08tea"};
    EXPECT_EQ(List(clam), expected);

    std::uint32_t value = 0, variant = 1;
    // The search text has no hyphenation mark, yet it finds the marked entry. The variant goes in
    // as 1 and must come back as 0, so this counts as a direct match.
    EXPECT_EQ(mer_clam_find("banana", clam, &value, &variant), 1);
    EXPECT_EQ(variant, 0u);
    char entry[128];
    // Gives the entry of the last successful find as it was stored. The result is 1 here, where
    // the text carries a hyphenation mark, and 0 for the plain "apple" below.
    EXPECT_EQ(mer_clam_getentry(clam, entry, sizeof entry), 1);
    EXPECT_STREQ(entry, "ba\x04nana");
    EXPECT_EQ(mer_clam_find("apple", clam, &value, &variant), 1);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(mer_clam_getentry(clam, entry, sizeof entry), 0);
    EXPECT_STREQ(entry, "apple");

    // Deleting keeps the entry in the file with value 0 but hides it.
    EXPECT_EQ(mer_clam_delete("apple", clam), 1);
    EXPECT_EQ(mer_clam_find("apple", clam, &value, &variant), 0);
    // A pair is deleted by its full text, correction included. The 64-byte word below is refused
    // by the delete just as it was by the add.
    EXPECT_EQ(mer_clam_delete("teh\x08tea", clam), 1);
    EXPECT_EQ(mer_clam_delete(long64.c_str(), clam), 0);
    const std::vector<std::string> after = {long63, "ba\x04nana"};
    EXPECT_EQ(List(clam), after);
    EXPECT_EQ(mer_clamclose(clam), 1);
    const std::vector<unsigned char> bytes = ReadFile(path);
    // "apple" follows the 63 a's, so its entry holds value 0, a drop count of 62 and "pple".
    const unsigned char entry_bytes[] = {0, 0, 62, 'p', 'p', 'l', 'e', 0};
    EXPECT_NE(
        std::search(bytes.begin(), bytes.end(), std::begin(entry_bytes), std::end(entry_bytes)),
        bytes.end());
}

// Runs three rounds on the same file. Each round makes 3000 random changes, closes the clam, then
// reopens it to compare listing and lookups with the set, so the comparison sees what reached the
// file and not just state held by the writing clam.
TEST(Clam, RandomChangesMatchASetAfterReopening) {
    test::TempDir dir;
    Phon english(1);
    // A small cache, so that blocks are written back and read again while the tree grows.
    Cache cache(3, 6);
    const std::string path = dir.file("random.clam");
    // The fixed seed gives the same sequence on each run, so a failure can be repeated. Another
    // draw added anywhere shifts all the later ones.
    std::mt19937 random(12345);
    // The set holds its words sorted by byte, which is also the order the listing must have, so
    // the two can be compared as plain vectors.
    std::set<std::string> reference;
    auto random_word = [&] {
        std::string word;
        const int length = 1 + int(random() % 14);
        for (int i = 0; i < length; ++i)
            word.push_back(char('a' + random() % 6)); // few letters: many shared prefixes
        return word;
    };
    // Words are never taken out of this list, so it may hold duplicates and words already deleted.
    // It lives across the rounds, which lets a later round delete what an earlier one wrote.
    std::vector<std::string> seen;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::uint32_t status = 0;
        mer_clam *clam = mer_multi_clamopen(path.c_str(), nullptr, round == 0 ? MER_CLAM_CREATE : 0,
                                            cache.cache, english.phon, 0, &status);
        ASSERT_NE(clam, nullptr) << status;
        for (int i = 0; i < 3000; ++i) {
            // The empty test must come first: it keeps the first step from taking a remainder by
            // zero below. After that about one step in three is a delete.
            if (!seen.empty() && random() % 3 == 0) {
                const std::string &word = seen[random() % seen.size()];
                // The word may have been deleted before. Its entry stays in the file with value 0,
                // so deleting it again must still return 1.
                ASSERT_EQ(mer_clam_delete(word.c_str(), clam), 1);
                reference.erase(word);
            } else {
                const std::string word = random_word();
                ASSERT_EQ(mer_clam_add(word.c_str(), clam), 1) << word;
                reference.insert(word);
                seen.push_back(word);
            }
        }
        ASSERT_EQ(mer_clamclose(clam), 1);
        clam = mer_multi_clamopen(path.c_str(), nullptr, 0, cache.cache, english.phon, 0, &status);
        ASSERT_NE(clam, nullptr);
        EXPECT_EQ(List(clam), std::vector<std::string>(reference.begin(), reference.end()));
        // mer_clam_next returns 0 at the end and on an error alike, so the error code is needed to
        // show that the listing ran to its end.
        EXPECT_EQ(mer_clam_error(clam), 0u);
        // The words come from the same small alphabet, so short ones are often present and long
        // ones mostly absent; both answers of the find get tested. The variant 0 asks for no
        // accent retry.
        for (int i = 0; i < 200; ++i) {
            const std::string word = random_word();
            std::uint32_t value = 0, variant = 0;
            EXPECT_EQ(mer_clam_find(word.c_str(), clam, &value, &variant),
                      reference.count(word) ? 1 : 0)
                << word;
        }
        ASSERT_EQ(mer_clamclose(clam), 1);
    }
    // The tree really grew past one block and past one level.
    EXPECT_GT(ReadFile(path).size(), 20u * 1024);
    EXPECT_EQ(ReadFile(path).size() % 1024, 0u);
}

TEST(Clam, ListingWhileChanging) {
    test::TempDir dir;
    Phon english(1);
    Cache cache(5, 10);
    const std::string path = dir.file("iter.clam");
    std::uint32_t status = 0;
    mer_clam *clam = mer_multi_clamopen(path.c_str(), nullptr, MER_CLAM_CREATE, cache.cache,
                                        english.phon, 0, &status);
    ASSERT_NE(clam, nullptr);
    std::set<std::string> words;
    for (int i = 0; i < 400; ++i) {
        // 7919 and 1000 share no factor, so the 400 numbers are all different, and they arrive out
        // of order: 0, 919, 838, 757 and so on.
        const std::string word = "w" + std::to_string(i * 7919 % 1000);
        mer_clam_add(word.c_str(), clam);
        words.insert(word);
    }
    // Adding words after the bookmark while listing: the listing continues in key order and
    // meets each word once.
    std::vector<std::string> listed;
    char word[128];
    mer_clam_rewind(clam);
    while (mer_clam_next(word, sizeof word, clam)) {
        listed.push_back(word);
        // Adds one word at 50, 100 and so on up to 400 listed words. The "zz" words sort after all
        // the "w" words, so they land ahead of the bookmark. They bring the total to 408, short of
        // 450, so no further word is added and the loop ends.
        if (listed.size() % 50 == 0) {
            const std::string extra = std::string("zz") + std::to_string(listed.size());
            mer_clam_add(extra.c_str(), clam);
            words.insert(extra);
        }
    }
    EXPECT_EQ(mer_clam_error(clam), 0u);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    // is_sorted lets equal neighbours pass, so this size check is what catches a word listed
    // twice.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    EXPECT_GE(listed.size(), 400u);
    mer_clamclose(clam);
}

// Builds two-block files by hand whose one leaf has a bad link. The listing must stop with an
// error instead of following it, and the clam must then report the damage.
TEST(Clam, CorruptLeafChainEndsTheListing) {
    test::TempDir dir;
    Phon english(1);
    Cache cache(5, 10);
    struct Case {
        const char *name;
        unsigned char link; // the leaf's link to the next leaf
    };
    // The file has blocks 0 and 1 alone, with the leaf as block 1. So 1 points back to the leaf
    // itself, 0 to the root, and 7 to a block that does not exist.
    const std::vector<Case> cases = {
        {"a leaf linking to itself", 1},
        {"a leaf linking to the interior root", 0},
        {"a leaf linking past the last block", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Block 0: an interior root (version 6, language 1, used end 10) with one entry: child
        // 1, drop 0, key 15 15 NUL. Block 1: a leaf (the link, used end 14 with the leaf bit)
        // with one entry: value 1, drop 0, key 15 15 'a' 'b' NUL, pad.
        std::vector<unsigned char> bytes(2048, 0);
        const unsigned char root[] = {6, 1, 10, 0x00, 1, 0, 0, 15, 15, 0};
        // The first two bytes of a leaf hold its link, low byte first, in the place where the root
        // has version and language. The leaf bit 0x80 in byte 3 is what the root above lacks.
        const unsigned char leaf[] = {c.link, 0, 14, 0x80, 1, 0, 0, 15, 15, 'a', 'b', 0};
        std::copy(std::begin(root), std::end(root), bytes.begin());
        std::copy(std::begin(leaf), std::end(leaf), bytes.begin() + 1024);
        // The cases share one path, so the clam of one case has to be closed before the next case
        // writes the file.
        const std::string path = dir.file("chain.clam");
        WriteFile(path, bytes);
        std::uint32_t status = 0;
        // The open itself must succeed, as the root is sound; the damage shows up once the listing
        // follows the leaf's link.
        mer_clam *clam = mer_multi_clamopen(path.c_str(), nullptr, MER_CLAM_READONLY, cache.cache,
                                            english.phon, 0, &status);
        ASSERT_NE(clam, nullptr) << status;
        std::vector<std::string> words;
        char word[64];
        // The limit of 100 words ends the loop even if a leaf linking to itself were listed over
        // and over. The test then fails on the count below and does not hang.
        while (mer_clam_next(word, sizeof word, clam) && words.size() < 100)
            words.push_back(word);
        EXPECT_LE(words.size(), 3u);
        // The same code 3 that an open reports for a damaged file. The damage also makes the close
        // return 0 where it otherwise returns 1.
        EXPECT_EQ(mer_clam_error(clam), 3u);
        EXPECT_EQ(mer_clam_damaged(clam), 1);
        EXPECT_EQ(mer_clamclose(clam), 0);
    }
}

} // namespace
} // namespace quorlex

namespace quorlex {
namespace {

// Turns UTF-16 text into a word in the bytes of the given language, whose native member can be
// passed to the clam calls. The zero unit is added by hand because the copied range leaves out the
// string's terminator.
mer_word NativeOf(const std::u16string &text, std::uint32_t language) {
    std::vector<std::uint16_t> units(text.begin(), text.end());
    units.push_back(0);
    mer_word word;
    mer_u_word_set(units.data(), &word, language);
    return word;
}

TEST(Clam, AccentTolerantFind) {
    test::TempDir dir;
    Phon french(3); // French has an accent checker; English has none
    Cache cache(5, 10);
    std::uint32_t status = 0;
    mer_clam *clam = mer_multi_clamopen(dir.file("fr.clam").c_str(), nullptr, MER_CLAM_CREATE,
                                        cache.cache, french.phon, 0, &status);
    ASSERT_NE(clam, nullptr);
    const mer_word cafe_accent = NativeOf(u"caf\u00e9", 3);
    ASSERT_EQ(mer_clam_add(cafe_accent.native, clam), 1);
    ASSERT_EQ(mer_clam_add("maison", clam), 1);
    // The variant works in both directions: 1 on the way in allows a second search that ignores
    // accents, and 1 on the way out says that this second search made the match.
    struct Case {
        const char *name;
        std::string word;
        std::uint32_t variant_in;
        int found;
        std::uint32_t variant_out;
    };
    // An exact match clears the variant although a retry was allowed, and so does a failed search.
    // Just the third row, where "cafe" meets the accented entry, leaves it at 1.
    const std::vector<Case> cases = {
        {"exact", cafe_accent.native, 1, 1, 0},
        {"without accent, no retry", "cafe", 0, 0, 0},
        {"without accent, retry", "cafe", 1, 1, 1},
        {"other word, retry", "cafes", 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, since the find writes its answer over the request.
        std::uint32_t value = 0, variant = c.variant_in;
        EXPECT_EQ(mer_clam_find(c.word.c_str(), clam, &value, &variant), c.found);
        EXPECT_EQ(variant, c.variant_out);
        if (c.found) {
            char entry[64];
            mer_clam_getentry(clam, entry, sizeof entry);
            // Even when "cafe" was searched, the entry is the accented spelling that was stored.
            EXPECT_STREQ(entry, cafe_accent.native);
        }
    }
    mer_clamclose(clam);
}

// Collects what a visit offers, in the order of the calls; a pointer to it travels through
// mer_clam_visit as the context of Remember.
struct Visited {
    std::vector<std::string> words;
};

// Callback for mer_clam_visit. The text is copied into a string, so nothing depends on the buffer
// after the call returns. The context must point to a Visited; the cast cannot check that.
void Remember(const std::uint8_t *text, std::uint32_t, std::uint32_t, void *context,
              std::uint32_t *) {
    static_cast<Visited *>(context)->words.push_back(reinterpret_cast<const char *>(text));
}

TEST(Clam, CandidateVisitScoresTheWordsGroup) {
    test::TempDir dir;
    const std::string phon_path = dir.file("en.phon");
    // Builds the phonetic file from the English rules with the mkphon tool, through the shell. The
    // result must be 0 before the file is loaded, or the load below would have nothing valid to
    // read.
    const std::string command = test::ToolPath("mkphon") + " " + QUORLEX_SOURCE_DIR +
                                "/tools/mkphon/english.rules " + phon_path + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::uint32_t status = 0;
    mer_phon *english = mer_phon_alloc(phon_path.c_str(), 0, &status);
    ASSERT_NE(english, nullptr) << status;
    Cache cache(5, 10);
    mer_clam *clam = mer_multi_clamopen(dir.file("en.clam").c_str(), nullptr, MER_CLAM_CREATE,
                                        cache.cache, english, 0, &status);
    ASSERT_NE(clam, nullptr);
    for (const char *w : {"receive", "house", "zebra", "teh\x08the"})
        ASSERT_EQ(mer_clam_add(w, clam), 1);
    struct Case {
        const char *word;
        std::uint32_t kind;
        std::string expected; // a word the visit must offer
        std::string absent;   // a word it must not offer
    };
    // The misspelling "recieve" must lead to "receive" but not to the unrelated "zebra". In the
    // last row kind 16 must bring the pair back whole, with byte 8 and its correction.
    const std::vector<Case> cases = {
        {"recieve", 0, "receive", "zebra"},
        {"hous", 0, "house", "teh\x08the"},
        {"teh", 16, "teh\x08the", "house"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        Visited visited;
        mer_clam_visit(c.word, c.kind, clam, Remember, &visited);
        // Checks that one word is offered and another is not; further words from the visit do not
        // matter.
        EXPECT_NE(std::find(visited.words.begin(), visited.words.end(), c.expected),
                  visited.words.end());
        EXPECT_EQ(std::find(visited.words.begin(), visited.words.end(), c.absent),
                  visited.words.end());
    }
    mer_clamclose(clam);
    // Freed after the clam is closed, because the clam was opened with it.
    mer_phon_free(english);
}

} // namespace
} // namespace quorlex

namespace quorlex {
namespace {

TEST(Clam, WordsComeBackAsTheyWereWritten) {
    test::TempDir dir;
    Phon english(1);
    Cache cache(5, 10);
    std::uint32_t status = 0;
    mer_clam *clam = mer_multi_clamopen(dir.file("forms.clam").c_str(), nullptr, MER_CLAM_CREATE,
                                        cache.cache, english.phon, 0, &status);
    ASSERT_NE(clam, nullptr);
    // Stored under their normal forms (sorted as "McDonald", kept as written, then "nasa",
    // "paris", "tea", "walk") with the form flags as values; listed and read back as written.
    struct Case {
        const char *word;
        std::uint32_t value;
    };
    // The values follow the letter case: 1 for all small letters, 2 for a leading capital, 3 for
    // all capitals and 16 for the mixed "McDonald". The last word is split because "\x04a" would
    // be read as the single byte 0x4A, the letter J.
    const std::vector<Case> cases = {{"McDonald", 16},
                                     {"Paris", 2},
                                     {"NASA", 3},
                                     {"walk", 1},
                                     {"Te\x04"
                                      "a",
                                      2}};
    for (const Case &c : cases)
        ASSERT_EQ(mer_clam_add(c.word, clam), 1) << c.word;
    const std::vector<std::string> listed = {"McDonald", "NASA", "Paris",
                                             "Te\x04"
                                             "a",
                                             "walk"};
    EXPECT_EQ(List(clam), listed);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        std::uint32_t value = 0, variant = 0;
        // The search uses the written form, capitals and hyphenation mark included, and must still
        // reach the entry kept under its normal form.
        ASSERT_EQ(mer_clam_find(c.word, clam, &value, &variant), 1);
        EXPECT_EQ(value, c.value);
        char entry[64];
        mer_clam_getentry(clam, entry, sizeof entry);
        EXPECT_STREQ(entry, c.word);
    }
    // The listing's words delete their entries, as a caller emptying the list does.
    for (const std::string &w : listed)
        EXPECT_EQ(mer_clam_delete(w.c_str(), clam), 1);
    // The entries remain in the file with value 0, but a listing passes over them, so the clam
    // looks empty.
    EXPECT_TRUE(List(clam).empty());
    mer_clamclose(clam);
}

} // namespace
} // namespace quorlex
