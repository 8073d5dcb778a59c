// Unidicts: one file holding the clams of several languages and a UTF-8 clam.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/lexicon/phonetic.h"
#include "engine/text/codepage.h"
#include "engine/verify/verify.h"
#include "engine/wordlists/unidict.h"
#include "support/TestSupport.h"
#include "wordlist_fixtures.h"

namespace quorlex {
namespace {

using test::Phon;
using test::ReadFile;
using test::WriteFile;

// Widens byte by byte, so the result is right for ASCII alone: where char is signed, a byte such
// as 0xE9 would become 0xFFE9 and not U+00E9. Accented text in these tests is written as a u""
// literal for that reason.
std::u16string ToU16(const std::string &ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The text goes over as a C string and so ends at its first zero byte. Control bytes such as 0x04
// or 0x08 are passed on inside it, which is how the tests build marked words and pairs.
mer_word Word8(const std::string &text, std::uint32_t language) {
    mer_word word;
    mer_word_set(text.c_str(), &word, language);
    return word;
}

// The units are copied because char16_t and uint16_t are distinct types, and the zero is appended
// because the setter gets a bare pointer with no length. Language 0 is what the tests pass for
// words meant for the UTF-8 clam.
mer_word WordU(const std::u16string &text, std::uint32_t language) {
    mer_word word;
    std::vector<std::uint16_t> units(text.begin(), text.end());
    units.push_back(0);
    mer_u_word_set(units.data(), &word, language);
    return word;
}

// A new unidict whose English clam holds the 8-bit words; null when a step fails.
mer_unidict *EnglishUnidict(const std::string &path, mer_phon *english,
                            std::initializer_list<const char *> words) {
    std::uint32_t status = 0;
    mer_unidict *u = mer_unidictopen(path.c_str(), MER_CLAM_CREATE, &status);
    if (u == nullptr)
        return nullptr;
    // The clam-opening calls return null on success and a message text on failure, the reverse of
    // mer_unidictopen, where null means failure.
    bool ok = mer_unidict_clamopen_with_phon(english, MER_CLAM_CREATE, u, &status) == nullptr;
    for (const char *w : words) {
        mer_word word = Word8(w, 1);
        // Once a step has failed, the && stops any further add, though the loop still runs to its
        // end.
        ok = ok && mer_unidict_add(u, &word) == 1;
    }
    // The half-made unidict is closed here, so a caller that gets null has nothing left to
    // release.
    if (!ok) {
        mer_unidictclose(u);
        return nullptr;
    }
    return u;
}

// Reads the words of the clam that is selected at the time of the call, in stored order. It
// rewinds first, so an earlier listing has no effect, and it leaves the reading position at the
// end.
std::vector<std::u16string> List(mer_unidict *u) {
    std::vector<std::u16string> words;
    std::uint16_t out[MER_UNIDICT_NEXT_UNITS];
    mer_unidict_rewind(u);
    while (mer_unidict_next(u, out, MER_UNIDICT_NEXT_UNITS)) {
        // The same buffer serves each round, so the zero-terminated word is copied out before the
        // next call overwrites it.
        std::u16string word;
        for (const std::uint16_t *p = out; *p; ++p)
            word.push_back(char16_t(*p));
        words.push_back(word);
    }
    return words;
}

TEST(Unidict, NewFileIsTwoBlocks) {
    test::TempDir dir;
    const std::string path = dir.file("new.udc");
    // Starts at a value other than 0, so the check below passes only if a successful open really
    // writes the status.
    std::uint32_t status = 9;
    mer_unidict *u = mer_unidictopen(path.c_str(), MER_CLAM_CREATE, &status);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(mer_unidictclose(u), 1);
    // Two blocks of 1024 bytes. Apart from the first two bytes all must be zero, and the
    // comparison covers the length of the file too.
    std::vector<unsigned char> expected(2048, 0);
    expected[0] = 6;  // version
    expected[1] = 10; // kind
    EXPECT_EQ(ReadFile(path), expected);
}

// Each case pairs a file with the status its opening must give. Only status 0 may come with a
// unidict; for the others the pointer must be null.
TEST(Unidict, OpenStatuses) {
    test::TempDir dir;
    std::vector<unsigned char> good(2048, 0);
    good[0] = 6;
    good[1] = 10;
    // Differs from the good file in one byte, so the status 5 can come from nothing but the
    // version.
    std::vector<unsigned char> v5 = good;
    v5[0] = 5;
    WriteFile(dir.file("good.udc"), good);
    WriteFile(dir.file("v5.udc"), v5);
    // 1500 bytes are one block of 1024 and 476 bytes over. The version byte is zero here as well,
    // yet the expected status is that of the size, 3.
    WriteFile(dir.file("short.udc"), std::vector<unsigned char>(1500, 0));
    WriteFile(dir.file("empty.udc"), {});
    struct Case {
        const char *name;
        const char *file;
        std::uint32_t status;
    };
    const std::vector<Case> cases = {
        {"good", "good.udc", 0},    {"missing", "missing.udc", 2},
        {"version 5", "v5.udc", 5}, {"not whole blocks", "short.udc", 3},
        {"empty", "empty.udc", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t status = 99;
        mer_unidict *u = mer_unidictopen(dir.file(c.file).c_str(), 0, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(u != nullptr, c.status == 0);
        // Runs for the failed opens too: closing a null unidict is expected to return 1, and
        // FilledUnidict leans on this in its failure path.
        EXPECT_EQ(mer_unidictclose(u), 1);
    }
}

// Writes three language clams and the UTF-8 clam, closes the unidict, and then checks the lists
// and the lookups on a reopened one, so the answers rest on what reached the file.
TEST(Unidict, SeveralLanguagesAndTheUtf8Clam) {
    test::TempDir dir;
    const std::string path = dir.file("multi.udc");
    Phon english(1), german(2), french(3);
    // A UTF-8 word of 120 bytes (60 two-byte letters) comes back whole.
    std::u16string long_word(60, u'\u00e9');
    // The phon is borrowed from the Phon objects above, which are declared outside the writing
    // block because both the writing and the reading pass use them.
    struct Language {
        mer_phon *phon;
        std::uint32_t language;
        std::vector<std::string> words;
    };
    // The words of each language stand in alphabetical order, since the listing is compared with
    // them in exactly this order.
    const std::vector<Language> languages = {
        {english.phon, 1, {"colour", "harbour", "theatre"}},
        {german.phon, 2, {"haus", "strasse"}},
        {french.phon, 3, {"maison"}},
    };
    {
        std::uint32_t status = 0;
        mer_unidict *u = mer_unidictopen(path.c_str(), MER_CLAM_CREATE, &status);
        ASSERT_NE(u, nullptr);
        for (const Language &l : languages) {
            SCOPED_TRACE(l.language);
            ASSERT_EQ(mer_unidict_clamopen_with_phon(l.phon, MER_CLAM_CREATE, u, &status), nullptr);
            for (const std::string &w : l.words) {
                mer_word word = Word8(w, l.language);
                EXPECT_EQ(mer_unidict_add(u, &word), 1);
            }
        }
        ASSERT_EQ(unidict_clam8open(MER_CLAM_CREATE, u, &status), nullptr);
        for (const std::u16string &w : {ToU16("zebra"), long_word}) {
            mer_word word = WordU(w, 0);
            EXPECT_EQ(mer_unidict_add(u, &word), 1);
        }
        EXPECT_EQ(mer_unidictclose(u), 1);
    }
    std::uint32_t status = 0;
    mer_unidict *u = mer_unidictopen(path.c_str(), 0, &status);
    ASSERT_NE(u, nullptr);
    for (const Language &l : languages) {
        SCOPED_TRACE(l.language);
        // Opening a clam also selects it: the listing and the current language below are expected
        // to be this language's without a call to mer_unidict_select.
        ASSERT_EQ(mer_unidict_clamopen_with_phon(l.phon, 0, u, &status), nullptr);
        std::vector<std::u16string> expected;
        for (const std::string &w : l.words)
            expected.push_back(ToU16(w));
        EXPECT_EQ(List(u), expected);
        // 99 is no language of this test, so the value must have been written by the call, whose
        // expected return here is 0 and not 1.
        std::uint32_t language = 99;
        EXPECT_EQ(mer_unidict_current_language(u, &language), 0);
        EXPECT_EQ(language, l.language);
    }
    ASSERT_EQ(unidict_clam8open(0, u, &status), nullptr);
    EXPECT_EQ(mer_unidict_uclamselected(u), 1);
    // UTF-8 bytes sort: "zebra" before the letters of two bytes.
    EXPECT_EQ(List(u), (std::vector<std::u16string>{ToU16("zebra"), long_word}));

    // A word of a language with a clam, stored only in the UTF-8 clam, is found there.
    ASSERT_EQ(mer_unidict_select(u, 1), 1);
    // Both are passed by address, and variant carries a request in as well as an answer out. It is
    // 0 for these three finds and set to 1 for the last one.
    std::uint32_t value = 0, variant = 0;
    mer_word zebra = Word8("zebra", 1);
    // "zebra" is asked for as a word of language 1 but was added to the UTF-8 clam, so the
    // language reported for the find is 0. "colour" below comes from the English clam and reports
    // 1.
    EXPECT_EQ(mer_unidict_find(&zebra, u, &value, &variant, 1), 1);
    EXPECT_EQ(mer_unidict_found_language(u), 0);
    mer_word colour = Word8("colour", 1);
    EXPECT_EQ(mer_unidict_find(&colour, u, &value, &variant, 1), 1);
    EXPECT_EQ(mer_unidict_found_language(u), 1);
    // "haus" is stored in the German clam. Asked for as language 1 it must not be found, so a find
    // does not wander into the clams of other languages.
    mer_word haus = Word8("haus", 1);
    EXPECT_EQ(mer_unidict_find(&haus, u, &value, &variant, 1), 0);
    // With another language's clam selected, an accent-tolerant request is no answer.
    ASSERT_EQ(mer_unidict_select(u, 2), 1);
    // The word is stored and was found above with variant 0 while its own clam was selected, so
    // the refusal here is not for want of the word. The request must also come back reset to 0.
    variant = 1;
    EXPECT_EQ(mer_unidict_find(&colour, u, &value, &variant, 1), 0);
    EXPECT_EQ(variant, 0u);
    // Language 4 has no clam in this unidict, so selecting it fails with 0.
    EXPECT_EQ(mer_unidict_select(u, 4), 0);
    EXPECT_EQ(mer_unidictclose(u), 1);
}

TEST(Unidict, MissingLanguageOfAReadOnlyUnidict) {
    test::TempDir dir;
    const std::string path = dir.file("ro.udc");
    Phon english(1), spanish(4);
    std::uint32_t status = 0;
    mer_unidict *u = mer_unidictopen(path.c_str(), MER_CLAM_CREATE, &status);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(mer_unidict_clamopen_with_phon(english.phon, MER_CLAM_CREATE, u, &status), nullptr);
    mer_unidictclose(u);
    u = mer_unidictopen(path.c_str(), MER_CLAM_READONLY, &status);
    ASSERT_NE(u, nullptr);
    // MER_CLAM_CREATE does not help here: a unidict opened read-only gets no new clam, and the
    // caller receives the message and status 3.
    EXPECT_STREQ(mer_unidict_clamopen_with_phon(spanish.phon, MER_CLAM_CREATE, u, &status),
                 "cannot find language in this unidict");
    EXPECT_EQ(status, 3u);
    EXPECT_STREQ(unidict_clam8open(0, u, &status), "unicode clam is not initialized in unidict");
    EXPECT_EQ(status, 3u);
    // The two refusals above leave the unidict usable: the clam it does hold still opens. Adding
    // to it is then refused with 0.
    EXPECT_EQ(mer_unidict_clamopen_with_phon(english.phon, 0, u, &status), nullptr);
    mer_word word = Word8("new", 1);
    EXPECT_EQ(mer_unidict_add(u, &word), 0);
    EXPECT_EQ(mer_unidictclose(u), 1);
    // A null unidict is answered with a message naming the function that was called.
    EXPECT_STREQ(mer_unidict_clamopen_with_phon(english.phon, 0, nullptr, &status),
                 "No open unidict supplied to mer_unidict_clamopen_with_phon()");
    EXPECT_STREQ(unidict_clam8open(0, nullptr, &status),
                 "No open unidict handed to unidict_clam8open()");
}

TEST(Unidict, Utf8PairOffersItsCorrection) {
    test::TempDir dir;
    std::uint32_t status = 0;
    mer_unidict *u = mer_unidictopen(dir.file("pairs.udc").c_str(), MER_CLAM_CREATE, &status);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(unidict_clam8open(MER_CLAM_CREATE, u, &status), nullptr);
    // misspelling, U+0008 (the pair separator), correction
    mer_word pair = WordU(u"recieve\u0008receive", 0);
    ASSERT_EQ(mer_unidict_add(u, &pair), 1);
    struct Seen {
        std::vector<std::u16string> words;
        std::vector<std::uint32_t> scores;
    } seen;
    // The lambda captures nothing and reaches its results through the context pointer, which is
    // the &seen handed to mer_unidict_visit_word. The context passed there must therefore be a
    // Seen.
    auto callback = [](const mer_word *candidate, std::uint32_t, std::uint32_t score, void *context,
                       std::uint32_t *) {
        Seen *s = static_cast<Seen *>(context);
        std::u16string w;
        for (const std::uint16_t *p = candidate->unicode; *p; ++p)
            w.push_back(char16_t(*p));
        s->words.push_back(w);
        s->scores.push_back(score);
    };
    // Only the left half of the pair is asked for, and the right half must be the single candidate
    // offered.
    mer_word wrong = WordU(u"recieve", 0);
    EXPECT_EQ(mer_unidict_visit_word(u, &wrong, 0, callback, &seen), 1);
    EXPECT_EQ(seen.words, std::vector<std::u16string>{u"receive"});
    EXPECT_EQ(seen.scores, std::vector<std::uint32_t>{65535});
    EXPECT_EQ(mer_unidictclose(u), 1);
}

TEST(Unidict, LanguageClamPairOffersItsCorrectionWithItsForm) {
    test::TempDir dir;
    Phon english(1);
    // A hex escape takes in every hex digit that follows it. These corrections begin with r, P and
    // w, so \x08 ends where intended; one beginning with a to f or a digit would need the literal
    // split after the escape.
    mer_unidict *u = EnglishUnidict(dir.file("pairs.udc"), english.phon,
                                    {"recieve\x08receive", "parsi\x08Paris", "gone\x08went"});
    ASSERT_NE(u, nullptr);
    // A pair is removed by its whole text, separator included, just as it was added.
    mer_word removed = Word8("gone\x08went", 1);
    ASSERT_EQ(mer_unidict_delete(u, &removed), 1);
    struct Offer {
        std::string text;
        std::uint32_t value, score;
        // Lets whole vectors of offers be compared, so the number and the order of the offers
        // count along with their contents.
        bool operator==(const Offer &o) const {
            return text == o.text && value == o.value && score == o.score;
        }
    };
    auto callback = [](const mer_word *candidate, std::uint32_t value, std::uint32_t score,
                       void *context, std::uint32_t *) {
        static_cast<std::vector<Offer> *>(context)->push_back({candidate->native, value, score});
    };
    // The clam holds pairs only, so whatever is offered comes from a pair.
    struct Case {
        const char *word;
        std::uint32_t kind;        // the form of the corrected word
        std::vector<Offer> offers; // the correction as stored, with its form flags as value
    };
    // The correction arrives in lower case with its capitals told by the value: "receive" comes
    // with 1, while "Paris" comes as "paris" with 2. A pair works in one direction, so asking for
    // "receive" offers nothing.
    const std::vector<Case> cases = {
        {"recieve", 1, {{"receive", 1, 65535}}},
        {"parsi", 1, {{"paris", 2, 65535}}},
        {"gone", 1, {}}, // a removed pair offers nothing
        {"receive", 1, {}},
        // A word kept as written (bit 16) has its pairs offered the same way, not whole.
        {"recieve", 16, {{"receive", 1, 65535}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " kind " + std::to_string(c.kind));
        // A fresh vector for each case, since the callback appends and offers of an earlier case
        // would otherwise be counted again.
        std::vector<Offer> offers;
        mer_word word = Word8(c.word, 1);
        mer_unidict_visit_word(u, &word, c.kind, callback, &offers);
        EXPECT_EQ(offers, c.offers);
    }
    EXPECT_EQ(mer_unidictclose(u), 1);
}

} // namespace
} // namespace quorlex

namespace quorlex {
namespace {

// A clam that does not belong to the unidict must make the close report 0, but must not keep the
// unidict's own words from being saved.
TEST(Unidict, CloseMeetingAForeignClamStillClosesTheRest) {
    test::TempDir dir;
    Phon english(1);
    std::uint32_t status = 0;
    const std::string path = dir.file("u.udc");
    mer_unidict *u = mer_unidictopen(path.c_str(), MER_CLAM_CREATE, &status);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(mer_unidict_clamopen_with_phon(english.phon, MER_CLAM_CREATE, u, &status), nullptr);
    mer_word word = Word8("lighthouse", 1);
    ASSERT_EQ(mer_unidict_add(u, &word), 1);
    // A clam on a file of its own slipped into the unidict's list.
    mer_cache *cache = mer_cache_create(1, 2);
    mer_clam *foreign = mer_multi_clamopen(dir.file("other.clam").c_str(), nullptr, MER_CLAM_CREATE,
                                           cache, english.phon, 0, &status);
    ASSERT_NE(foreign, nullptr);
    // The list is changed by hand: the clam goes into the slot after the last one, and the count
    // rises with it so that the close comes upon it.
    u->clams[u->clam_count++] = foreign;
    EXPECT_EQ(mer_unidictclose(u), 0);
    // The unidict's own clam was still written back.
    u = mer_unidictopen(path.c_str(), 0, &status);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(mer_unidict_clamopen_with_phon(english.phon, 0, u, &status), nullptr);
    EXPECT_EQ(List(u), std::vector<std::u16string>{u"lighthouse"});
    EXPECT_EQ(mer_unidictclose(u), 1);
    // The unidict's close has left the foreign clam open, so the test still owns it. The clam is
    // closed before the cache it was opened with is freed.
    EXPECT_EQ(mer_clamclose(foreign), 1);
    mer_cache_free(cache);
}

} // namespace
} // namespace quorlex

namespace quorlex {
namespace {

TEST(Unidict, EntryOfTheLastFind) {
    test::TempDir dir;
    Phon english(1);
    std::uint32_t status = 0;
    mer_unidict *u = EnglishUnidict(dir.file("e.udc"), english.phon, {"ba\x04nana", "plain"});
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(unidict_clam8open(MER_CLAM_CREATE, u, &status), nullptr);
    mer_word marked = WordU(u"\u00e9\u0005t\u00e9", 0); // a hyphenation mark between letters
    ASSERT_EQ(mer_unidict_add(u, &marked), 1);
    // Opening the UTF-8 clam above has left it selected, so the language clam is selected again
    // before the finds.
    ASSERT_EQ(mer_unidict_select(u, 1), 1);
    // The expected return of mer_unidict_getentry is held in entry. An empty native or unicode
    // means that this form is not checked, not that it must be absent.
    struct Case {
        const char *name;
        mer_word word;
        int entry;
        std::string native;
        std::u16string unicode;
    };
    const std::vector<Case> cases = {
        {"marked word of the language clam", Word8("banana", 1), 1, "ba\x04nana", u"ba\u0004nana"},
        {"plain word", Word8("plain", 1), 0, "", u""},
        {"marked word of the UTF-8 clam", WordU(u"\u00e9t\u00e9", 1), 1, "",
         u"\u00e9\u0005t\u00e9"},
    };
    // Taken by copy because the find wants a pointer to a word it may change, and the cases are
    // const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t value = 0, variant = 0;
        // mer_unidict_getentry answers for the last find, so the find has to come directly before
        // it. For "plain" the find succeeds and the entry call still returns 0; the marked words
        // return 1.
        ASSERT_EQ(mer_unidict_find(&c.word, u, &value, &variant, 1), 1);
        mer_word entry;
        // Cleared first, so that has_native and has_unicode can be 1 only through the call below.
        mer_word_clear(&entry);
        EXPECT_EQ(mer_unidict_getentry(u, &entry), c.entry);
        if (!c.native.empty()) {
            EXPECT_EQ(entry.has_native, 1u);
            EXPECT_STREQ(entry.native, c.native.c_str());
        }
        if (!c.unicode.empty()) {
            EXPECT_EQ(entry.has_unicode, 1u);
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(entry.unicode)), c.unicode);
        }
    }
    EXPECT_EQ(mer_unidictclose(u), 1);
}

// Short words of a few letters, so that many of them meet: lower and upper case, an accented
// letter in both cases, full stops, the letters of Dutch "ij" and of Swiss German "Ae".
struct WordMaker {
    // The seed is fixed for each language, so a failure comes back when the test is run again.
    // Different languages get different sequences.
    explicit WordMaker(std::uint32_t language) : rng(20270105u + language) {
        letters = {'a', 'b', 'e', 'i', 'j', 'A', 'B', 'E', 'I', 'J', '.'};
        // A zero from mer_lang_cp_byte marks a letter without a byte for this language, and such a
        // letter is left out of the set.
        for (std::uint16_t c : {0x00E9, 0x00C9, 0x00E4, 0x00C4})
            if (const std::uint8_t b = mer_lang_cp_byte(language, c))
                letters.push_back(static_cast<char>(b));
    }
    // Gives 1 to 4 letters, and with marks up to three bytes from 4 to 6 between them, so at most
    // 7 bytes. A mark never stands first, as i must be above 0, nor last, as a letter follows each
    // one.
    std::string Word(bool marks) {
        std::string w;
        const std::size_t n = 1 + rng() % 4;
        for (std::size_t i = 0; i < n; ++i) {
            // With marks off, the && stops before the generator is asked, so the same state yields
            // different letters with and without marks.
            if (marks && i > 0 && rng() % 3 == 0)
                w.push_back(static_cast<char>(4 + rng() % 3));
            w.push_back(letters[rng() % letters.size()]);
        }
        return w;
    }
    // Every word moves the generator on. The words looked up in a test therefore continue the
    // sequence that filled the unidict and do not repeat it from the start.
    std::mt19937 rng;
    std::vector<char> letters;
};

// A new unidict of the language's clam and the UTF-8 clam with words of both; the language
// clam is selected at the end, as the library's stores leave it.
mer_unidict *FilledUnidict(const std::string &path, mer_phon *phon, std::uint32_t language,
                           WordMaker &maker) {
    std::uint32_t status = 0;
    mer_unidict *u = mer_unidictopen(path.c_str(), MER_CLAM_CREATE, &status);
    // When the open itself failed, u is null and the || skips the second call; the close then gets
    // the null pointer.
    if (!u || unidict_clam8open(MER_CLAM_CREATE, u, &status) != nullptr) {
        mer_unidictclose(u);
        return nullptr;
    }
    for (const std::u16string &w : {std::u16string(u"\u0101b"), std::u16string(u"e\u0101"),
                                    std::u16string(u"\u00e9\u0005t")}) {
        mer_word word = WordU(w, 0);
        mer_unidict_add(u, &word);
    }
    // Opened after the UTF-8 clam has been filled, which is what leaves the language clam selected
    // on return.
    if (mer_unidict_clamopen_with_phon(phon, MER_CLAM_CREATE, u, &status) != nullptr) {
        mer_unidictclose(u);
        return nullptr;
    }
    // Short random words may repeat, so the results of the adds are not checked.
    for (int i = 0; i < 40; ++i) {
        std::string text = maker.Word(true);
        // True for i = 9, 19, 29 and 39, which gives 4 pairs and 36 words that may carry marks.
        // The word already drawn in such a round is dropped.
        if (i % 10 == 9)
            text = maker.Word(false) + "\x08" + maker.Word(false); // a pair
        mer_word word = Word8(text, language);
        mer_unidict_add(u, &word);
    }
    return u;
}

const std::vector<std::uint32_t> kFilterLanguages = {1, 3, 10, 14}; // with Dutch, Swiss German

// A unidict of a language filled by FilledUnidict in a temporary folder (null when it could not
// be made); the caller closes it.
struct FilledCase {
    FilledCase(std::uint32_t language, const char *name)
        : phon(static_cast<std::uint8_t>(language)), maker(language),
          u(FilledUnidict(dir.file(name), phon.phon, language, maker)) {}
    // Members are initialised in the order of their declaration, and u is made from the three
    // before it, so it has to stay last.
    test::TempDir dir;
    Phon phon;
    WordMaker maker;
    // A plain pointer that no destructor closes. It must be closed while this object, with its
    // phon and folder, still exists.
    mer_unidict *u;
};

// The filter may err in one direction only: a "maybe" for a word that is not there is allowed, but
// a word that a find knows must never be refused.
TEST(Unidict, TheFilterNeverRefusesAWordThatAFindFinds) {
    for (std::uint32_t language : kFilterLanguages) {
        SCOPED_TRACE(language);
        FilledCase filled(language, "f.udc");
        mer_unidict *u = filled.u;
        ASSERT_NE(u, nullptr);
        std::size_t found = 0, refused = 0;
        for (int i = 0; i < 4000; ++i) {
            const std::string text = filled.maker.Word(false);
            for (std::uint32_t asked : {0u, 1u}) {
                mer_word word = Word8(text, language);
                // The filter gets its own copy, so the find below starts from the word as it was
                // built, whatever the check does to its argument.
                mer_word checked = word;
                const int may = mer_unidict_may_hold(u, &checked, language);
                std::uint32_t value = 0, variant = asked;
                const int r = mer_unidict_find(&word, u, &value, &variant, language);
                // A value other than 0 counts as a find even when the return is 0, so the filter
                // must let such words through as well.
                if (r || value) {
                    ++found;
                    EXPECT_EQ(may, 1) << text;
                } else {
                    // Adds 1 when the filter said no, and nothing when it said "maybe" for a word
                    // that was not found.
                    refused += !may;
                }
            }
        }
        // The check is worth something: it finds words, and refuses most of the others.
        EXPECT_GT(found, 0u);
        EXPECT_GT(refused, 0u);
        EXPECT_EQ(mer_unidictclose(u), 1);
    }
}

TEST(Unidict, TheFilterKnowsANewUnidictAndOnlyThat) {
    test::TempDir dir;
    Phon english(1);
    std::uint32_t status = 0;
    mer_unidict *made = mer_unidictopen(dir.file("e.udc").c_str(), MER_CLAM_CREATE, &status);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(mer_unidict_clamopen_with_phon(english.phon, MER_CLAM_CREATE, made, &status),
              nullptr);
    mer_word house = Word8("house", 1);
    // A null word asks about the unidict as a whole: 0 while nothing has been added, 1 after the
    // first add.
    EXPECT_EQ(mer_unidict_may_hold(made, nullptr, 1), 0);
    EXPECT_EQ(mer_unidict_may_hold(made, &house, 1), 0);
    ASSERT_EQ(mer_unidict_add(made, &house), 1);
    EXPECT_EQ(mer_unidict_may_hold(made, nullptr, 1), 1);
    EXPECT_EQ(mer_unidict_may_hold(made, &house, 1), 1);
    // A deleted word leaves its signature: the filter answers "maybe" where the find says no.
    ASSERT_EQ(mer_unidict_delete(made, &house), 1);
    EXPECT_EQ(mer_unidict_may_hold(made, &house, 1), 1);
    ASSERT_EQ(mer_unidict_add(made, &house), 1);
    EXPECT_EQ(mer_unidictclose(made), 1);
    // Read from its file, the unidict's words are unknown to the filter.
    mer_unidict *read = mer_unidictopen(dir.file("e.udc").c_str(), 0, &status);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(mer_unidict_clamopen_with_phon(english.phon, 0, read, &status), nullptr);
    // "garden" was never added, yet the answer must be 1. The newly made unidict could say 0 for
    // "house" before its add because it had seen all its words come in.
    mer_word other = Word8("garden", 1);
    EXPECT_EQ(mer_unidict_may_hold(read, &other, 1), 1);
    EXPECT_EQ(mer_unidictclose(read), 1);
}

// Every answer of a verification over a path of a unidict is the same whether the lookup asks
// the filter first or not.
TEST(Unidict, VerificationAnswersTheSameWithTheFilter) {
    for (std::uint32_t language : kFilterLanguages) {
        SCOPED_TRACE(language);
        FilledCase filled(language, "v.udc");
        mer_unidict *u = filled.u;
        ASSERT_NE(u, nullptr);
        // The path is built over the unidict, so it is freed before the unidict is closed.
        mer_searchpath *path = mer_searchpath_create(1);
        ASSERT_EQ(mer_searchpath_add(u, 1, MER_SEARCH_FRONT, path), 1);
        for (std::uint32_t flags : {MER_VERIFY_SPELLING, MER_VERIFY_SPELLING_NOCASE | 2u}) {
            SCOPED_TRACE(flags);
            std::size_t accepted = 0;
            for (int i = 0; i < 3000; ++i) {
                const std::string text = filled.maker.Word(false);
                struct Answer {
                    int r;
                    std::uint32_t detail, result, stored, excluded;
                    bool matched;
                };
                // Index 0 holds the answer without the filter and index 1 the one with it,
                // matching the value stored in complete.
                Answer answers[2];
                for (int filtered = 0; filtered < 2; ++filtered) {
                    // An incomplete filter answers "maybe" to everything: the lookup as it was.
                    u->filter.complete.store(filtered, std::memory_order_release);
                    // A new zeroed context for each lookup, so the second answer cannot inherit
                    // anything from the first.
                    mer_verify_ctx ctx{};
                    mer_verify_init(path, flags, language, &ctx);
                    std::uint32_t detail = 0;
                    const int r = mer_verify(text.c_str(), &ctx, &detail);
                    answers[filtered] = {r,
                                         detail,
                                         ctx.result,
                                         ctx.stored_form,
                                         ctx.excluded,
                                         ctx.matched != nullptr};
                }
                EXPECT_EQ(answers[0].r, answers[1].r) << text;
                EXPECT_EQ(answers[0].detail, answers[1].detail) << text;
                EXPECT_EQ(answers[0].result, answers[1].result) << text;
                EXPECT_EQ(answers[0].stored, answers[1].stored) << text;
                EXPECT_EQ(answers[0].excluded, answers[1].excluded) << text;
                EXPECT_EQ(answers[0].matched, answers[1].matched) << text;
                // Counted from the filtered answers and started anew for each flags value, so both
                // kinds of verification must accept some words.
                accepted += answers[1].r != 0;
            }
            // The words meet the unidict's: the comparison is not of refusals alone.
            EXPECT_GT(accepted, 0u);
        }
        mer_searchpath_free(path);
        EXPECT_EQ(mer_unidictclose(u), 1);
    }
}

} // namespace
} // namespace quorlex
