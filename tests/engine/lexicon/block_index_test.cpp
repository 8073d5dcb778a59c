// The block search through the per-block entry index against the plain section-by-section
// search: the same answer, entry, ordinal and following walk for many generated keys, over
// lexicons of several layouts and over lexicons with damaged blocks.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "engine/base/languages.h"
#include "engine/lexicon/lexicon.h"
#include "engine/text/wordform.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

// What a search or a step leaves behind.
struct Seen {
    // Compared even when there is no entry, so two searches that both miss must still return the
    // same code.
    int result;
    int has_entry;
    std::uint32_t block;
    std::uint32_t ordinal;
    std::string key;
    std::string attrs;
    std::uint32_t word_class;
    // Block, ordinal, key, attributes and word class count only when an entry was found. After a
    // miss the two ways of searching may leave different remains in their cursors, and those are
    // not held against them.
    bool operator==(const Seen &o) const {
        return result == o.result && has_entry == o.has_entry &&
               (!has_entry || (block == o.block && ordinal == o.ordinal && key == o.key &&
                               attrs == o.attrs && word_class == o.word_class));
    }
};

// Callers pass the search or step itself as the second argument. It has therefore finished before
// the body reads the cursor, and the copy shows the state after the call. Key and attributes are
// copied because the next step on the same cursor may change them.
Seen Capture(const mer_lex_cursor *cur, int result) {
    Seen s{result, cur->has_entry, cur->cur_block, cur->ordinal, {}, {}, cur->word_class};
    // The length comes from the cursor, not from a terminating zero, so a zero byte inside the key
    // or the attributes would be kept and compared.
    s.key.assign(reinterpret_cast<const char *>(cur->key), cur->key_len);
    s.attrs.assign(reinterpret_cast<const char *>(cur->attrs), cur->attr_len);
    return s;
}

// Attributes and word class are compared but not printed: when two printed states look alike, the
// difference lies in one of those two.
std::string Show(const Seen &s) {
    std::string out = "result " + std::to_string(s.result) + " entry " +
                      std::to_string(s.has_entry) + " block " + std::to_string(s.block) +
                      " ordinal " + std::to_string(s.ordinal) + " key";
    // The bytes are taken as unsigned so that values from 128 up print as 128 to 255 and not as
    // negative numbers.
    for (unsigned char c : s.key)
        out += " " + std::to_string(c);
    return out;
}

// Prints the key as numbers because its bytes need not be printable characters.
std::string KeyText(const std::string &key) {
    std::string out;
    for (unsigned char c : key)
        out += std::to_string(c) + " ";
    return out;
}

// Searches both lexicons for a key and walks three entries on, comparing every step.
void ExpectSameSearch(mer_lex_cursor *indexed, mer_lex_cursor *plain, const std::string &key) {
    SCOPED_TRACE("key " + KeyText(key));
    // The search gets a bare pointer, so the key ends at its first zero byte. GeneratedKeys puts
    // no zero into a key for this reason.
    const auto *k = reinterpret_cast<const std::uint8_t *>(key.c_str());
    const Seen a = Capture(indexed, mer_lex_search(indexed, k, 1));
    const Seen b = Capture(plain, mer_lex_search(plain, k, 1));
    // A failed ASSERT leaves only this function, so callers look at HasFatalFailure() after each
    // call to stop their own loops.
    ASSERT_TRUE(a == b) << "indexed: " << Show(a) << "\nplain:   " << Show(b);
    // The condition looks at the search's answer, which does not change in the loop. After a hit
    // all three steps are taken, even when one of them runs past the last entry, so the behaviour
    // at the end is compared too.
    for (int step = 0; step < 3 && a.has_entry; ++step) {
        const Seen na = Capture(indexed, mer_lex_next(indexed));
        const Seen nb = Capture(plain, mer_lex_next(plain));
        ASSERT_TRUE(na == nb) << "step " << step << "\nindexed: " << Show(na)
                              << "\nplain:   " << Show(nb);
    }
}

// Search keys: the keys of words (in the lexicon or not), cut, changed, lengthened, groups.
std::vector<std::string> GeneratedKeys(const mer_phon *phon, int fixed_group,
                                       const std::vector<std::string> &words, std::size_t count,
                                       std::uint32_t seed) {
    // A fixed seed gives the same keys on every run, so a failing key can be met again.
    std::mt19937 rng(seed);
    std::vector<std::string> keys;
    // Words that fail to convert, normalize or give a key are skipped without being counted. The
    // list must therefore hold some usable words, or the loop would not end.
    while (keys.size() < count) {
        const std::string cp = ToCodePage(words[rng() % words.size()], MER_ENGLISH);
        char normal[256];
        if (cp.empty() || !mer_word_normalize(cp.c_str(), normal, sizeof normal, MER_ENGLISH))
            continue;
        std::uint8_t key[MER_LEX_KEY_MAX + 2];
        if (!mer_phon_key(reinterpret_cast<const std::uint8_t *>(normal), key, sizeof key,
                          fixed_group, phon))
            continue;
        std::string k(reinterpret_cast<const char *>(key));
        // Two of the six values leave the key alone, so about a third of the keys are unchanged.
        switch (rng() % 6) {
        case 0:
        case 1:
            break; // the key as it is
        case 2:
            // Keeps 1 up to the full number of bytes: a key of 5 bytes is cut to a length from 1
            // to 5. The key must not be empty, here and in the next case, because its size is the
            // divisor.
            k.resize(1 + rng() % k.size());
            break;
        case 3:
            // 1 + rng() % 255 gives 1 to 255 and never 0, which would end the key early.
            k[rng() % k.size()] = static_cast<char>(1 + rng() % 255);
            break;
        case 4:
            k.push_back(static_cast<char>(1 + rng() % 255));
            break;
        default:
            // The first two bytes at most, a short key that many entries may begin with.
            k.resize(k.size() < 2 ? k.size() : 2);
            break;
        }
        keys.push_back(k);
    }
    return keys;
}

// With n = 3 and from = 1 this takes items 1, 4, 7 and so on; n = 1 and from = 0 copies the list.
// n must not be 0, or the loop would stay on one item.
std::vector<std::string> EveryNth(const std::vector<std::string> &all, std::size_t n,
                                  std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < all.size(); i += n)
        out.push_back(all[i]);
    return out;
}

// Every n words joined into one, for lexicons of long keys (their blocks take the wider index
// step).
std::vector<std::string> Joined(const std::vector<std::string> &all, std::size_t n,
                                std::size_t count) {
    std::vector<std::string> out;
    // With n = 3, words 0 to 2 make the first item and words 3 to 5 the second; one or two words
    // left at the end are dropped. Writing i + n <= size avoids an unsigned subtraction that would
    // wrap for a list shorter than n.
    for (std::size_t i = 0; i + n <= all.size() && out.size() < count; i += n) {
        std::string w;
        for (std::size_t k = 0; k < n; ++k)
            w += all[i + k];
        out.push_back(w);
    }
    return out;
}

// A file that cannot be opened reads as an empty string, which callers catch by checking the size.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is closed on return, so the bytes are written out before a caller opens the file.
void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Makes a lexicon of these words in `lex` with mklex (`options` passed on, the phonetic data
// `phon`), its header's thesaurus flag set afterwards when asked.
void MakeLexicon(const std::vector<std::string> &list, const std::string &options, bool thesaurus,
                 const std::string &phon, const std::string &words, const std::string &lex) {
    WriteLines(words, list);
    ASSERT_TRUE(RunTool("mklex", options + " --phon " + phon + " " + words + " " + lex));
    if (thesaurus) {
        std::string bytes = ReadFile(lex);
        // Makes sure the flag byte at offset 260 exists before it is changed.
        ASSERT_GT(bytes.size(), 262u);
        // Sets one bit and leaves the other bits of the byte as mklex wrote them.
        bytes[260] = static_cast<char>(static_cast<unsigned char>(bytes[260]) | 0x40);
        WriteFile(lex, bytes);
    }
}

// One lexicon opened twice: searched through its block index and section by section.
struct IndexedAndPlain {
    IndexedAndPlain(const std::string &phon, const std::string &lex)
        : indexed(phon, lex, 5, 10), plain(phon, lex, 5, 10) {
        // A lexicon that did not open is left null here, so that the test's own ASSERT_NE reports
        // it.
        if (plain.lex)
            plain.lex->section_search = 1;
    }
    OpenLexicon indexed;
    OpenLexicon plain;
};

// The word list and the phonetic data are made once and shared by the tests of this suite. The
// lexicons are built by each test in the same directory.
class BlockIndex : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        all_ = new std::vector<std::string>(AmericanWords());
        // Comes after the directory is made, since en.phon goes into it; the tests build and open
        // their lexicons with that file.
        ASSERT_TRUE(RunTool("mkphon", RulesPath("english.rules") + " " + dir_->file("en.phon")));
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete all_;
    }
    static TempDir *dir_;
    static std::vector<std::string> *all_;
};
TempDir *BlockIndex::dir_ = nullptr;
std::vector<std::string> *BlockIndex::all_ = nullptr;

TEST_F(BlockIndex, AgreesWithTheSectionSearch) {
    struct Case {
        const char *name;
        std::size_t stride;  // every stride-th word of the American list goes in
        const char *options; // of mklex
        bool thesaurus;      // the header's thesaurus flag set afterwards
        // Has to match the --fixed-group option, so that the search keys are formed the same way
        // as the keys in the lexicon.
        int fixed_group;
        std::size_t joined; // words joined into one, 0 for the words as they are
    };
    const std::vector<Case> cases = {
        {"default sections", 3, "", false, 0, 0},
        {"smallest sections", 5, "--section-bytes 17", false, 0, 0},
        {"largest sections", 5, "--section-bytes 255", false, 0, 0},
        {"fixed group", 4, "--fixed-group", false, 1, 0},
        {"thesaurus flag", 6, "", true, 0, 0},
        {"long keys", 2, "", false, 0, 3},
        {"long keys, thesaurus flag", 2, "", true, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse these file names. Both lexicons of a case are closed at the end of its
        // round, before the next one overwrites the file.
        const std::string words = dir_->file("words.txt"), lex = dir_->file("case.lex");
        // The source is larger than what goes into the lexicon: with stride 3, two of three source
        // words are absent, and keys made from them test misses.
        const std::vector<std::string> source =
            c.joined ? Joined(*all_, c.joined, 12000) : EveryNth(*all_, 1, 0);
        MakeLexicon(EveryNth(source, c.stride, 0), c.options, c.thesaurus, dir_->file("en.phon"),
                    words, lex);
        if (HasFatalFailure())
            return;
        IndexedAndPlain both(dir_->file("en.phon"), lex);
        OpenLexicon &indexed = both.indexed, &plain = both.plain;
        ASSERT_NE(indexed.lex, nullptr);
        ASSERT_NE(plain.lex, nullptr);
        // Keys of words in the lexicon and of the words between them.
        const auto keys = GeneratedKeys(indexed.phon, c.fixed_group, source, 6000,
                                        static_cast<std::uint32_t>(c.stride + c.joined));
        // The cursors live through the whole loop, so a search starts with whatever the walk for
        // the previous key left in them.
        for (const std::string &k : keys) {
            ExpectSameSearch(&indexed.cur, &plain.cur, k);
            if (HasFatalFailure())
                return;
        }
        // The search-path find, with the accent-tolerant retry, on words and misspellings.
        std::mt19937 rng(11);
        for (int i = 0; i < 2000; ++i) {
            std::string w = ToCodePage(source[rng() % source.size()], MER_ENGLISH);
            if (w.empty())
                continue;
            // Odd rounds replace one letter at random, even rounds look the word up as it is.
            if (i % 2)
                w[rng() % w.size()] = static_cast<char>('a' + rng() % 26);
            SCOPED_TRACE(w);
            // Both sides start from equal values, so an output that neither call writes still
            // compares equal.
            std::uint32_t attr_a = 0, var_a = 1, attr_b = 0, var_b = 1;
            const auto *p = reinterpret_cast<const std::uint8_t *>(w.c_str());
            EXPECT_EQ(mer_lex_find(p, indexed.lex, &attr_a, &var_a),
                      mer_lex_find(p, plain.lex, &attr_b, &var_b));
            EXPECT_EQ(attr_a, attr_b);
            EXPECT_EQ(var_a, var_b);
        }
    }
}

TEST_F(BlockIndex, EntriesByNumberAgreeWithTheWalk) {
    struct Case {
        const char *name;
        std::size_t stride;
        const char *options;
        bool thesaurus;
        std::size_t joined; // words joined into one, 0 for the words as they are
    };
    const std::vector<Case> cases = {
        {"default sections", 7, "", false, 0},
        {"smallest sections", 9, "--section-bytes 17", false, 0},
        {"thesaurus flag", 6, "", true, 0},
        {"long keys, thesaurus flag", 1, "", true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string words = dir_->file("words.txt"), lex = dir_->file("entries.lex");
        MakeLexicon(EveryNth(c.joined ? Joined(*all_, c.joined, 6000) : *all_, c.stride, 1),
                    c.options, c.thesaurus, dir_->file("en.phon"), words, lex);
        if (HasFatalFailure())
            return;
        IndexedAndPlain both(dir_->file("en.phon"), lex); // plain decodes from the block key
        OpenLexicon &indexed = both.indexed, &plain = both.plain;
        ASSERT_NE(indexed.lex, nullptr);
        ASSERT_NE(plain.lex, nullptr);
        std::size_t entries = 0;
        for (std::uint32_t b = 0; b < indexed.lex->nb; ++b) {
            // Every entry of the block in an order that jumps between index points, and a few
            // ordinals past its last entry.
            std::uint32_t count = 0;
            // count holds the highest ordinal that gave an entry. If that is 9, ordinals 10 to 12
            // are still tried and the loop ends at 13, the first above count + 3. In a block
            // without entries it ends at 4.
            for (std::uint32_t k = 0;; ++k) {
                std::uint8_t wa[256], wb[256];
                const std::uint32_t a = mer_lex_entry(indexed.lex, b, k, wa, sizeof wa);
                const std::uint32_t e = mer_lex_entry(plain.lex, b, k, wb, sizeof wb);
                ASSERT_EQ(a, e) << "block " << b << " entry " << k;
                // The text is compared after a failed call too, which relies on mer_lex_entry
                // leaving a terminated string in the buffer when it returns 0.
                ASSERT_STREQ(reinterpret_cast<const char *>(wa), reinterpret_cast<const char *>(wb))
                    << "block " << b << " entry " << k;
                if (!a && k > count + 3)
                    break;
                if (a)
                    count = k;
            }
            // Starts at count + 1 and lowers k before the body runs, so the body sees count down
            // to 0. The test against 0 comes before the decrement, which lets an unsigned k reach
            // 0 and stop there.
            for (std::uint32_t k = count + 1; k-- > 0;) {
                std::uint8_t wa[256], wb[256];
                ASSERT_EQ(mer_lex_entry(indexed.lex, b, k, wa, sizeof wa),
                          mer_lex_entry(plain.lex, b, k, wb, sizeof wb))
                    << "block " << b << " entry " << k << " (backwards)";
                ASSERT_STREQ(reinterpret_cast<const char *>(wa),
                             reinterpret_cast<const char *>(wb));
            }
            entries += count;
        }
        // Guards against a pass in which hardly anything was compared, for example over a nearly
        // empty lexicon.
        EXPECT_GT(entries, 1000u);
    }
}

TEST_F(BlockIndex, AgreesOnDamagedBlocks) {
    const std::string words = dir_->file("words.txt"), lex = dir_->file("good.lex");
    WriteLines(words, EveryNth(*all_, 20, 3));
    ASSERT_TRUE(RunTool("mklex", "--phon " + dir_->file("en.phon") + " " + words + " " + lex));
    const std::string good = ReadFile(lex);
    std::uint32_t first_block = 0, blocks = 0;
    std::vector<std::string> keys;
    {
        // The intact lexicon is opened only for its block numbers and its phonetic data, and is
        // closed again at the end of this scope.
        OpenLexicon o(dir_->file("en.phon"), lex);
        ASSERT_NE(o.lex, nullptr);
        first_block = o.lex->first_block;
        blocks = o.lex->nb;
        keys = GeneratedKeys(o.phon, 0, EveryNth(*all_, 1, 0), 300, 5);
    }
    // The last byte that can be damaged is number (first_block + blocks) * 1024 - 1, so this keeps
    // the writes below inside the string.
    ASSERT_GE(good.size(), (first_block + blocks) * 1024u);
    std::mt19937 rng(23);
    for (int damage = 0; damage < 120; ++damage) {
        SCOPED_TRACE("damage " + std::to_string(damage));
        // Starts from the intact bytes again, so damage does not pile up from round to round.
        std::string bytes = good;
        // One to three bytes of one data block, the section sizes included.
        const std::size_t block = first_block + rng() % blocks;
        for (std::uint32_t n = 1 + rng() % 3; n > 0; --n) {
            // About half of the hits fall on the first 8 bytes of the block, the rest anywhere in
            // its 1024. For block 5 that is 5120 to 5127, or 5120 to 6143. A random value may
            // equal the old one, so a round can leave the block unchanged.
            const std::size_t at = block * 1024 + (rng() % 2 ? rng() % 8 : rng() % 1024);
            bytes[at] = static_cast<char>(rng() % 256);
        }
        const std::string bad = dir_->file("bad.lex");
        WriteFile(bad, bytes);
        OpenLexicon indexed(dir_->file("en.phon"), bad, 5, 10);
        OpenLexicon plain(dir_->file("en.phon"), bad, 5, 10);
        ASSERT_NE(indexed.lex, nullptr);
        ASSERT_NE(plain.lex, nullptr);
        plain.lex->section_search = 1;
        // Damaged data has no known right answer, so the test asks only that both ways of
        // searching give the same one.
        for (const std::string &k : keys) {
            ExpectSameSearch(&indexed.cur, &plain.cur, k);
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
} // namespace quorlex::test
