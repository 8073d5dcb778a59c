// Search paths, the form check, verification flags and forms, and the core-lexicon search.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "VerifyFixture.h"
#include "engine/base/languages.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/text/wordform.h"
#include "engine/wordlists/unidict.h"

namespace quorlex::test {
namespace {

// The check is exhaustive over both arguments: a looked-for form with no row must accept nothing,
// so a form added to the table in the code but not here fails the test.
TEST(FormCheck, AcceptsExactlyTheTable) {
    // Looked-for form -> the stored forms it accepts.
    const std::map<std::uint32_t, std::set<std::uint32_t>> table = {
        {1, {1}},    {2, {1, 2}},       {3, {1, 2, 3, 11}},
        {5, {1, 5}}, {6, {1, 2, 5, 6}}, {7, {1, 2, 3, 5, 6, 7, 11}},
        {9, {9}},    {10, {9, 10}},     {11, {9, 10, 11}},
        {16, {16}},  {20, {16, 20}},
    };
    // The looked-for form runs past 31 on purpose. Stored values are reduced to their low five
    // bits, looked-for values are not: stored 33 counts as 1 and is accepted for form 1, while
    // looked-for 33 has no row and must refuse every stored value.
    for (std::uint32_t f = 0; f < 40; ++f)
        for (std::uint32_t v = 0; v < 256; ++v) {
            SCOPED_TRACE("looked-for " + std::to_string(f) + " stored " + std::to_string(v));
            const auto row = table.find(f);
            // Bits 5 to 7 of the stored value do not take part. For looked-for 2 and stored 34, 34
            // & 31 is 2, which is in {1, 2}, so a match is expected.
            const bool expected = row != table.end() && row->second.count(v & 31);
            EXPECT_EQ(mer_form_check(f, v), expected ? 1 : 0);
        }
}

// Items come back in the order they were added, with the kind and the lookup functions the path
// worked out for each handle.
TEST(SearchPath, CapacityIterationAndKinds) {
    Cache cache(MER_ENGLISH, {"dog"});
    // The first byte is what the path reports as the kind of this handle, the 99 expected below.
    const std::uint8_t unknown[2] = {99, 1}; // a handle of a kind the path does not know
    mer_searchpath *path = mer_searchpath_create(2);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(mer_searchpath_add(cache.cache, 5, MER_SEARCH_FRONT, path), 1);
    // A handle of an unknown kind is still accepted and takes up a slot, which is why the next add
    // finds a path of two already full.
    EXPECT_EQ(mer_searchpath_add(const_cast<std::uint8_t *>(unknown), 0, 31, path), 1);
    EXPECT_EQ(mer_searchpath_add(cache.cache, 0, 31, path), 0); // full
    EXPECT_EQ(mer_searchpath_count(path), 2u);

    // The position of the walk is kept in the path itself, not in the caller, so a walk begins
    // with a rewind and two walks over one path would disturb each other.
    mer_searchpath_rewind(path);
    mer_searchpath_item *first = mer_searchpath_next(path);
    mer_searchpath_item *second = mer_searchpath_next(path);
    EXPECT_EQ(mer_searchpath_next(path), nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->kind, 1u);
    EXPECT_EQ(first->language, MER_ENGLISH);
    EXPECT_EQ(first->rank, 5u);
    EXPECT_NE(first->find, nullptr);
    EXPECT_EQ(second->kind, 99u);
    // An unknown kind has null lookup functions, so code that walks a path must test them before
    // it calls them.
    EXPECT_EQ(second->find, nullptr);
    EXPECT_EQ(second->record_find, nullptr);
    // The unknown item is passed over; the word cache still answers.
    EXPECT_EQ(Verify(path, MER_ENGLISH, MER_VERIFY_SPELLING, "dog").ok, 1);
    mer_searchpath_free(path);
    // Freeing a null path must do nothing, so callers can clean up without a test.
    mer_searchpath_free(nullptr);

    // With nothing to search, or no path at all, the answer is a refusal even when all seven low
    // flag bits are set.
    Path empty({});
    EXPECT_EQ(Verify(empty.path, MER_ENGLISH, 127, "dog").ok, 0);
    EXPECT_EQ(Verify(nullptr, MER_ENGLISH, 127, "dog").ok, 0);
}

// An English main lexicon whose words carry the stored forms the cases need.
const std::vector<std::string> kFormWords = {
    "dog",     // 1
    "Paris",   // 2
    "usa\t11", // U.S.A.
    "nasa\t3", // NASA
    "etc\t5",  // etc. (an abbreviation)
    "mr\t6",   // Mr.
};

// The expected answers follow the form table tested above. For example, nasa is stored as form 3;
// a capital initial alone is form 2, whose row accepts 1 and 2 but not 3, so Nasa is refused.
TEST(Verify, FormsFlagsAndFullStops) {
    MainLex lex("English", "abcdefghijklmnopqrstuvwxyz", kFormWords);
    ASSERT_NE(lex.lex, nullptr);
    Path path({{lex.lex, MER_SEARCH_DEFAULT}});
    struct Case {
        const char *word;
        std::uint32_t flags;
        int ok;
        // These bits are tested as a subset, so other bits in the result do not fail a case; the
        // detail must match exactly.
        std::uint32_t result_bits; // bits that must be set
        std::uint32_t detail;
    };
    // The pairs matter more than the single rows. paris is refused without flags and accepted with
    // flag 2, which then shows in the result. The detail tells whose the last full stop is: 0 for
    // dog., where it ends a sentence, 1 for etc. and Mr., which are stored with it.
    const Case cases[] =
        {
            {"dog", 0, 1, 0, 0},    {"Dog", 0, 1, 0, 0},
            {"DOG", 0, 1, 0, 0},    {"Paris", 0, 1, 0, 0},
            {"PARIS", 0, 1, 0, 0},  {"paris", 0, 0, 0, 0},
            {"paris", 2, 1, 2, 0},                       // another form, accepted under flag 2
            {"U.S.A.", 0, 1, 0, 0}, {"USA", 0, 1, 0, 0}, // capitals accept the form with full stops
            {"usa", 0, 0, 0, 0},    {"Nasa", 0, 0, 0, 0},
            {"dog.", 0, 1, 0, 0}, // a sentence's full stop
            {"etc.", 0, 1, 0, 1}, // the abbreviation's own full stop
            {"Mr.", 0, 1, 0, 1},    {"etc", 0, 0, 0, 0},
            {"DOG", 32, 1, 32, 0},  // case-insensitive
            {"PaRiS", 32, 0, 0, 0}, // stored capitalised: refused without flag 2
            {"ETC", 32, 0, 0, 0},   // stored with a full stop, written without
            {"dogs", 127, 0, 0, 0}, {"", 127, 0, 0, 0},
        };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " flags " + std::to_string(c.flags));
        const Outcome o = Verify(path.path, MER_ENGLISH, c.flags, c.word);
        EXPECT_EQ(o.ok, c.ok);
        // Result and detail are compared for accepted words alone, so the zeros in the refused
        // rows carry no meaning.
        if (c.ok) {
            EXPECT_EQ(o.result & c.result_bits, c.result_bits);
            EXPECT_EQ(o.detail, c.detail);
        }
    }
    EXPECT_EQ(Verify(path.path, MER_ENGLISH, 127, std::string(64, 'a')).ok, 0);
}

TEST(Verify, CaseInsensitiveWordsWithFullStops) {
    // The spelling service's flags without case sensitivity (123 and 127): a sentence's full stop
    // after a word must not refuse it, whatever its case; an abbreviation's own full stop is kept.
    MainLex lex("English", "abcdefghijklmnopqrstuvwxyz",
                {"dog", "Paris", "usa\t11", "etc\t5", "mr\t6", "dr\t2", "McDonald"});
    ASSERT_NE(lex.lex, nullptr);
    Path path({{lex.lex, MER_SEARCH_DEFAULT}});
    struct Case {
        const char *word;
        int ok;
        std::uint32_t detail;
    };
    // dr and mr differ in their stored form alone: dr has form 2 and no full stop, so Dr. gives
    // detail 0, while mr has form 6 and Mr. gives 1. One sentence full stop may be dropped, not
    // two, so paris.. is refused, and full stops inside a word stored without them refuse d.o.g.
    // too.
    const Case cases[] = {
        {"dog.", 1, 0},   {"Dog.", 1, 0},   {"DOG.", 1, 0},      {"dOg.", 1, 0},
        {"Paris.", 1, 0}, {"paris.", 1, 0}, {"PARIS.", 1, 0},    {"Dr.", 1, 0}, // stored "Dr"
        {"Mr.", 1, 1},    {"MR.", 1, 1},    {"mr.", 1, 1},       {"etc.", 1, 1},
        {"ETC.", 1, 1},   {"U.S.A.", 1, 0}, {"u.s.a.", 1, 0},    {"USA.", 1, 1},
        {"USA", 1, 0},    {"dog", 1, 0},    {"McDonald.", 1, 0}, {"MCDONALD.", 1, 0},
        {"etc", 0, 0},    {"Mr", 0, 0}, // stored with their full stop, written without
        {"d.o.g.", 0, 0}, {"cat.", 0, 0},   {"dogs.", 0, 0},     {"paris..", 0, 0},
    };
    // 123 is 127 without the 4 that asks for compound lookups, and both contain the 32 that
    // ignores case. No answer in the table may depend on compounds being allowed.
    for (const std::uint32_t flags : {123u, 127u}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.word) + " flags " + std::to_string(flags));
            const Outcome o = Verify(path.path, MER_ENGLISH, flags, c.word);
            EXPECT_EQ(o.ok, c.ok);
            if (c.ok) {
                EXPECT_EQ(o.detail, c.detail);
            }
        }
    }
}

// The excluded marker tells that the word was found through an item added with the front flag, not
// merely that it was found.
TEST(Verify, ExcludedMarkerTrailingSymbolsAndUtf16) {
    MainLex lex("English", "abcdefghijklmnopqrstuvwxyz", kFormWords);
    ASSERT_NE(lex.lex, nullptr);
    Cache front(MER_ENGLISH, {"dog"});
    Cache back(MER_ENGLISH, {"zebra"});
    // dog is in the front cache and in the lexicon, and the front item must win, giving excluded
    // 1. The two caches are of the same kind and differ in their flag, so zebra with excluded 0
    // shows that the flag decides, not the kind of dictionary.
    Path path({{front.cache, MER_SEARCH_FRONT},
               {lex.lex, MER_SEARCH_DEFAULT},
               {back.cache, MER_SEARCH_DEFAULT}});
    struct Case {
        const char *word;
        int ok;
        std::uint32_t excluded, detail;
    };
    // A trailing symbol is left out before the lookup, so dog with one answers exactly like dog.
    // The full stop before the symbol in the etc. row still counts as the abbreviation's own and
    // gives detail 1. A symbol alone leaves no word and is refused.
    const Case cases[] = {
        {"dog", 1, 1, 0},       {"zebra", 1, 0, 0},      {"Paris", 1, 0, 0},
        {"dog\u2122", 1, 1, 0}, {"etc.\u00AE", 1, 0, 1}, {"\u2122", 0, 0, 0},
        {"cat\u2122", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const Outcome o = UVerify(path.path, MER_ENGLISH, MER_VERIFY_SPELLING, c.word);
        EXPECT_EQ(o.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(o.excluded, c.excluded);
            EXPECT_EQ(o.detail, c.detail);
        }
    }
    // A word of 64 letters must be refused through the UTF-16 entry point just as through the
    // 8-bit one.
    EXPECT_EQ(UVerify(path.path, MER_ENGLISH, MER_VERIFY_SPELLING, std::string(64, 'a')).ok, 0);
}

TEST(Verify, CapitalsRetryLooksUpTheLowerCaseForm) {
    // A Swiss German word with a capital umlaut is kept as written (the umlaut may stand for Ae);
    // written in capitals or with a capital initial it is looked up in lower case.
    const std::string long_word = "\u00e4rgerlichkeitsverwaltungsvorschriftenheft"; // 40 letters
    // The cache holds lower-case spellings alone, so a capitalised case can pass only by way of
    // the lower-case lookup.
    Cache cache(MER_SWISS_GERMAN, {"\u00e4rger", long_word});
    Path path({{cache.cache, MER_SEARCH_DEFAULT}});
    struct Case {
        const char *word;
        int ok;
    };
    // The retry needs one case after the first letter: all capitals or all small. The third word
    // mixes r with GER and is refused. ARGER is refused because the plain A is another letter, not
    // another case of the umlaut.
    const Case cases[] = {
        {"\u00c4RGER", 1},
        {"\u00c4rger", 1},
        {"\u00c4rGER", 0}, // no single case after it
        {"\u00e4rger", 1},
        {"ARGER", 0},
        {"\u00c4RGERLICHKEITSVERWALTUNGSVORSCHRIFTENHEFT", 1}, // two-part normal form > 63
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Verify(path.path, MER_SWISS_GERMAN, 0, c.word).ok, c.ok);
    }
}

// A compound lookup installed by hand: accepts "sunday" and "sunset" (6 letters), writing
// the split marks each case asks for.
int fake_compound(const std::uint8_t *word, void *, std::uint32_t *value, std::uint8_t *marks,
                  std::uint32_t room) {
    *value = 1;
    const char *w = reinterpret_cast<const char *>(word);
    // Six marks are written below, so a smaller buffer is refused before it is touched. A word of
    // another length is refused here too, with the marks left as they were.
    if (room < 6 || std::strlen(w) != 6)
        return 0;
    // Clearing comes first, so marks of an earlier lookup cannot pass for a split. sunday ends
    // with 1,0,0,1,0,0 and sunset with 1,0,0,0,0,0: the mark at 0 begins the word, and a later one
    // begins another part.
    std::memset(marks, 0, 6);
    marks[0] = 1;
    if (std::strcmp(w, "sunday") == 0) // split after "sun"
        marks[3] = 1;
    return std::strcmp(w, "sunday") == 0 || std::strcmp(w, "sunset") == 0;
}

// A lookup's yes is not enough for a compound: the verification also wants a mark beyond the first
// letter.
TEST(Verify, AcceptedCompoundsMustBeSplit) {
    Cache cache(MER_ENGLISH, {"dog"});
    Path path({{cache.cache, MER_SEARCH_DEFAULT}});
    // The hook is set on the path's item after the path is built. The fake ignores the handle it
    // is given, so a plain word cache can carry it.
    path.path->items[0].compound = fake_compound;
    struct Case {
        const char *word;
        std::uint32_t flags;
        int ok;
    };
    // sunset is the telling row: the fake returns 1 for it, yet its marks show a single part, so
    // the word must be refused. dog is a plain entry of the cache and passes without the fake,
    // which refuses words that do not have six letters.
    const Case cases[] = {
        {"sunday", 4, 1},
        {"sunset", 4, 0}, // accepted by the lookup but never split
        {"sunday", 0, 0}, // without flag 4 no compound lookup
        {"dog", 4, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " flags " + std::to_string(c.flags));
        const Outcome o = Verify(path.path, MER_ENGLISH, c.flags, c.word);
        EXPECT_EQ(o.ok, c.ok);
        // dog is accepted as well, but as a whole word, so the compound bit is asked of sunday
        // alone.
        if (std::string(c.word) == "sunday" && c.ok) {
            EXPECT_TRUE(o.result & MER_RESULT_COMPOUND);
        }
    }
}

TEST(Verify, OrdinalsWithTheirFullStop) {
    struct Case {
        std::uint32_t language;
        const char *word;
        std::uint32_t flags;
        int ok;
    };
    // Flag 64 admits digits followed by a full stop in these languages. The same 3. is refused
    // without the flag, and a letter among the digits refuses 3x. even with it.
    const Case cases[] = {
        {MER_GERMAN, "3.", 64, 1},  {MER_GERMAN, "21.", 64, 1}, {MER_CZECH, "3.", 64, 1},
        {MER_POLISH, "12.", 64, 1}, {MER_GERMAN, "3.", 0, 0},   {MER_GERMAN, "3x.", 64, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(mer_lang_name(c.language)) + " " + c.word);
        // The cache holds just x, so an accepted number cannot have come from the dictionary.
        Cache lang_cache(c.language, {"x"});
        Path path({{lang_cache.cache, MER_SEARCH_DEFAULT}});
        const Outcome o = Verify(path.path, c.language, c.flags, c.word);
        EXPECT_EQ(o.ok, c.ok);
        if (c.ok) {
            // The whole result is compared, so no other bit may be set beside the number bit.
            EXPECT_EQ(o.result, MER_RESULT_NUMBER);
        }
    }
}

// Words of the core-lexicon tests: random lower-case words of 1 to 15 letters with stored
// values from a small set, and the same words' reference map.
std::map<std::string, std::uint32_t> RandomWords(std::mt19937 &rng, std::size_t count) {
    std::map<std::string, std::uint32_t> words;
    // Zero is left out because the search returns 0 for a word it does not find, and a stored 0
    // could not be told from that.
    const std::uint32_t values[] = {1, 2, 3, 5, 6, 7};
    std::uniform_int_distribution<int> len(1, 15), letter(0, 7), value(0, 5);
    // The loop runs on the size of the map, not on the number of draws, because a repeated word
    // adds nothing. The count must stay below the number of words that can be formed, or the loop
    // never ends.
    while (words.size() < count) {
        std::string w(len(rng), 'a');
        for (char &c : w)
            c = static_cast<char>('a' + letter(rng)); // few letters: many shared prefixes
        // A word drawn a second time keeps its first value, since emplace does not overwrite; each
        // word in the map therefore has exactly one value to compare with.
        words.emplace(w, values[value(rng)]);
    }
    return words;
}

TEST(CoreLexicon, SearchAgreesWithAReferenceMap) {
    // The fixed seed repeats the same words in each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(7);
    const auto words = RandomWords(rng, 3000);
    std::vector<std::string> lines;
    for (const auto &[w, v] : words)
        lines.push_back(w + "\t" + std::to_string(v));
    CoreLex clx("English", lines);
    ASSERT_NE(clx.lex, nullptr);
    for (const auto &[w, v] : words) {
        SCOPED_TRACE(w);
        ASSERT_EQ(mer_clx_search(clx.lex, w.c_str(), w.size()), v);
    }
    // The probes reach one step beyond the stored words in both directions: length 16 where 15 is
    // the longest, and the letter i where the words stop at h. Both kinds must miss, while short
    // probes from a to h often hit.
    std::uniform_int_distribution<int> len(1, 16), letter(0, 8);
    for (int i = 0; i < 3000; ++i) {
        std::string w(len(rng), 'a');
        for (char &c : w)
            c = static_cast<char>('a' + letter(rng));
        SCOPED_TRACE(w);
        const auto it = words.find(w);
        EXPECT_EQ(mer_clx_search(clx.lex, w.c_str(), w.size()),
                  it == words.end() ? 0u : it->second);
    }
}

TEST(CoreLexicon, FindComparesCaseWithTheStoredForm) {
    CoreLex clx("English", {"paris\t2", "dog\t1", "nato\t3", "abcdefghijklmno\t1"});
    ASSERT_NE(clx.lex, nullptr);
    struct Case {
        const char *word;
        int found;
        std::uint32_t value;
    };
    // A word can fail in two ways. paris has the right letters in the wrong case: not found, yet
    // the value 2 of the entry is still reported. dOg, with a capital inside, is refused with
    // value 0, just like cat, which is not stored.
    const Case cases[] = {
        {"Paris", 1, 2},
        {"PARIS", 1, 2},
        {"paris", 0, 2},
        {"dog", 1, 1},
        {"Dog", 1, 1},
        {"dOg", 0, 0},
        {"NATO", 1, 3},
        {"Nato", 0, 3},
        {"abcdefghijklmno", 1, 1},
        {"abcdefghijklmnop", 0, 0}, // 16 letters
        {"d.g", 0, 0},
        {"", 0, 0},
        {"cat", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Starting both at 99 shows that the call writes them on a miss as well: a value or
        // variant left alone would still read 99.
        std::uint32_t value = 99, variant = 99;
        EXPECT_EQ(mer_clx_find(c.word, clx.lex, &value, &variant), c.found);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(variant, 0u);
    }
}

TEST(CoreLexicon, DamagedTablesAnswerNotFound) {
    std::mt19937 rng(11);
    const auto words = RandomWords(rng, 400);
    std::vector<std::string> lines;
    for (const auto &[w, v] : words)
        lines.push_back(w + "\t" + std::to_string(v));
    CoreLex clx("English", lines);
    ASSERT_NE(clx.lex, nullptr);
    std::ifstream in(clx.path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // The size must not be zero, as it is the divisor when a byte is picked for change further
    // down.
    ASSERT_GT(bytes.size(), 14u);

    // Tables that the loader accepted but whose contents are damaged: every index must be
    // checked by the search itself.
    mer_corelex bad = *clx.lex;
    // Copying the struct copies its pointers, not the tables. The damage goes into these vectors,
    // so that the tables of clx stay whole for its destructor. The offsets have one element more
    // than there are entries.
    std::vector<std::uint16_t> offsets(clx.lex->offsets, clx.lex->offsets + bad.entry_count + 1);
    std::vector<std::uint16_t> by_length(clx.lex->by_length,
                                         clx.lex->by_length + bad.by_length_count);
    std::vector<std::uint8_t> entries(clx.lex->entries, clx.lex->entries + bad.entries_size);
    // From here on the struct points into the vectors, which must neither grow nor go away while
    // it is used. It owns nothing and so is never closed.
    bad.offsets = offsets.data();
    bad.by_length = by_length.data();
    bad.entries = entries.data();
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        // About one offset in 32 changes per round, and the damage adds up, as nothing is restored
        // between rounds. Multiplying by 257 repeats the byte in both halves, so 1 becomes 257 and
        // 255 becomes 65535: the values span the whole 16-bit range, far outside the tables
        // included.
        for (auto &o : offsets)
            if (byte(rng) < 8)
                o = static_cast<std::uint16_t>(byte(rng) * 257);
        for (auto &d : by_length)
            if (byte(rng) < 8)
                d = static_cast<std::uint16_t>(byte(rng) * 257);
        for (auto &e : entries)
            if (byte(rng) < 4)
                e = static_cast<std::uint8_t>(byte(rng));
        // The new size, 0 to 3, stays in force until the next fiftieth round, so the rounds
        // between search with it as well.
        if (round % 50 == 0)
            bad.letters_size = static_cast<std::uint32_t>(byte(rng) % 4);
        if (round % 70 == 0)
            bad.values_size = 0;
        // The answers are ignored, for damaged tables have no right answer; what counts is that
        // each call returns. The null variant also shows that a caller may leave that output out.
        for (const auto &[w, v] : words) {
            std::uint32_t value = 0;
            mer_clx_find(w.c_str(), &bad, &value, nullptr); // must not read outside the tables
        }
        // The near-word visit walks the same tables by its own route, so it needs its own run over
        // the damage. The callback does nothing and needs no context.
        mer_clx_visit(
            "abcab", &bad, [](const char *, std::uint32_t, std::uint32_t, void *) {}, nullptr);
    }
    // Whole files with random bytes changed: either refused at open or searched safely.
    for (int round = 0; round < 300; ++round) {
        // Each round damages a fresh copy, so at most four bytes differ from the good file, and
        // many such files can get past the loader's checks.
        std::vector<std::uint8_t> b = bytes;
        const int n = 1 + byte(rng) % 4;
        for (int i = 0; i < n; ++i)
            b[std::size_t(byte(rng) * 257) % b.size()] = static_cast<std::uint8_t>(byte(rng));
        // Refusal and success are both good outcomes. A file that opens is searched for all the
        // words and closed within the round, while the bytes it was loaded from still exist.
        std::uint32_t status = 0;
        mer_corelex *lex = mer_corelex_load_bytes(b.data(), b.size(), &status);
        if (!lex)
            continue;
        for (const auto &[w, v] : words)
            mer_clx_search(lex, w.c_str(), w.size());
        mer_corelexclose(lex);
    }
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

// The lexicon holds the parts and none of the compounds, so a compound can pass only by being
// split into stored words.
TEST(Verify, CompoundsThroughTheMainLexicon) {
    MainLex lex("German", "abcdefghijklmnopqrstuvwxyz\u00e4\u00f6\u00fc\u00df",
                {"haus", "t\u00fcr", "garten", "zwerg"});
    ASSERT_NE(lex.lex, nullptr);
    Path path({{lex.lex, MER_SEARCH_DEFAULT}});
    struct Case {
        const char *word;
        std::uint32_t flags;
        int ok;
        std::size_t second; // where the second part starts, 0 for no compound
    };
    // The start of the second part counts letters from 0: haus has four, so its partner begins at
    // 4, and garten has six, so zwerg begins at 6. hausx fails because x is no stored word, and
    // haus alone passes as a whole word with no split to check.
    const Case cases[] = {
        {"haust\u00fcr", 4, 1, 4}, {"haust\u00fcr", 0, 0, 0}, {"gartenzwerg", 4, 1, 6},
        {"hausx", 4, 0, 0},        {"haus", 4, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " flags " + std::to_string(c.flags));
        const Outcome o = Verify(path.path, MER_GERMAN, c.flags, c.word);
        EXPECT_EQ(o.ok, c.ok);
        if (c.ok && c.second) {
            EXPECT_TRUE(o.result & MER_RESULT_COMPOUND);
            EXPECT_NE(o.marks[c.second], 0);
        }
    }
    // Engine languages outside 1-39 verify nothing.
    EXPECT_EQ(Verify(path.path, 0, 127, "haus").ok, 0);
    EXPECT_EQ(Verify(path.path, 40, 127, "haus").ok, 0);
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

// The unidict keeps words in separate lists: one for a language with a code page, one for words
// that code page cannot hold. Each list is opened before the first word that needs it is added.
TEST(Verify, UnidictsAnswerByTheWholeWord) {
    TempDir dir;
    std::uint32_t status = 0;
    mer_phon *phon = mer_phon_default(&status);
    ASSERT_NE(phon, nullptr);
    // The clam takes its language from the phonetic data, so this must be set before the clam is
    // opened.
    phon->language = MER_ENGLISH;
    mer_unidict *u = mer_unidictopen(dir.file("user.udc").c_str(), MER_CLAM_CREATE, &status);
    ASSERT_NE(u, nullptr);
    // A null return is what success looks like here, the reverse of mer_unidictopen above, where
    // null is a failure.
    ASSERT_EQ(mer_unidict_clamopen_with_phon(phon, MER_CLAM_CREATE, u, &status), nullptr);
    mer_word word;
    mer_word_set("colour", &word, MER_ENGLISH);
    EXPECT_EQ(mer_unidict_add(u, &word), 1);
    ASSERT_EQ(unidict_clam8open(MER_CLAM_CREATE, u, &status), nullptr);
    const std::vector<std::uint16_t> japanese = Utf16("\u65e5\u672c"); // no English code page
    mer_u_word_set(japanese.data(), &word, MER_ENGLISH);
    EXPECT_EQ(mer_unidict_add(u, &word), 1);
    // The language is selected before the path is built, and the path's item must then report that
    // language.
    ASSERT_EQ(mer_unidict_select(u, MER_ENGLISH), 1);

    Path path({{u, MER_SEARCH_FRONT}});
    ASSERT_EQ(mer_searchpath_count(path.path), 1u);
    EXPECT_EQ(path.path->items[0].language, MER_ENGLISH);
    struct Case {
        const char *word;
        int ok;
    };
    // Both misses are close to a stored word: color lacks one letter, and the single character is
    // the first half of the stored pair. A match on a prefix or a similar word would accept them.
    const Case cases[] = {
        {"colour", 1},
        {"\u65e5\u672c", 1},
        {"color", 0},
        {"\u65e5", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const Outcome o = UVerify(path.path, MER_ENGLISH, MER_VERIFY_SPELLING, c.word);
        EXPECT_EQ(o.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(o.excluded, 1u);
        }
    }
    // The unidict is closed before the phonetic data that its clam was opened with. The caller
    // still owns that data and frees it separately.
    mer_unidictclose(u);
    mer_phon_free(phon);
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

TEST(Verify, ArabicAndHebrewMarksAreLeftOutOnRetry) {
    struct Case {
        std::uint32_t language;
        const char *stored, *written;
        int ok;
    };
    // The stored words have no vowel marks. In the first row three marks are left out and the
    // three stored letters remain. In the third row the last letter is missing as well, so the
    // retry has only two letters and must fail: marks may be left out, letters may not.
    const Case cases[] = {
        {MER_ARABIC, "\u0643\u062a\u0628", "\u0643\u064e\u062a\u064e\u0628\u064e", 1},
        {MER_ARABIC, "\u0643\u062a\u0628", "\u0643\u062a\u0628", 1},
        {MER_ARABIC, "\u0643\u062a\u0628", "\u0643\u064e\u062a", 0},
        {MER_HEBREW, "\u05e9\u05dc\u05d5\u05dd", "\u05e9\u05b8\u05dc\u05d5\u05b9\u05dd", 1},
        {MER_ENGLISH, "dog", "dog", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(mer_lang_name(c.language)) + " " + c.written);
        Cache cache(c.language, {c.stored});
        Path path({{cache.cache, MER_SEARCH_DEFAULT}});
        EXPECT_EQ(UVerify(path.path, c.language, MER_VERIFY_SPELLING, c.written).ok, c.ok);
    }
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

TEST(CoreLexicon, NearWordVisitReportsHowEachEntryIsNear) {
    CoreLex clx("English",
                {"cat", "at", "cart", "act", "cut", "bat", "dog", "ca", "carts", "scat"});
    ASSERT_NE(clx.lex, nullptr);
    std::map<std::string, std::uint32_t> seen;
    // The visitor is a plain function pointer, so the lambda captures nothing and the map travels
    // through the context argument. An entry reported twice would keep its last kind.
    mer_clx_visit(
        "cat", clx.lex,
        [](const char *text, std::uint32_t, std::uint32_t kind, void *context) {
            (*static_cast<std::map<std::string, std::uint32_t> *>(context))[text] = kind;
        },
        &seen);
    // Kinds: 0 the same word, 1 transposed, 2 a letter left out, 3 a letter added, 4
    // substituted, 5 the first letter substituted. dog and carts are too far.
    const std::map<std::string, std::uint32_t> expected = {
        {"cat", 0},  {"act", 1},  {"at", 2},  {"ca", 2},
        {"cart", 3}, {"scat", 3}, {"cut", 4}, {"bat", 5},
    };
    // Comparing whole maps also proves the absences: a visit to dog or carts would add a key and
    // fail.
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

TEST(Verify, CaseInsensitiveMatchOfWordsKeptAsWritten) {
    // McDonald is stored as written (form 16): only that spelling passes, unless the
    // verification ignores case.
    MainLex lex("English", "abcdefghijklmnopqrstuvwxyz", {"McDonald", "dog"});
    ASSERT_NE(lex.lex, nullptr);
    Path path({{lex.lex, MER_SEARCH_DEFAULT}});
    struct Case {
        const char *word;
        std::uint32_t flags;
        int ok;
    };
    // No attribute is given for McDonald, so the form comes from its mixed case, and row 16 of the
    // form table accepts 16 alone. Flag 32 lifts the case rule but not the spelling: MCDONALDS has
    // one letter too many and stays refused.
    const Case cases[] = {
        {"McDonald", 0, 1},  {"MCDONALD", 0, 0},  {"mcdonald", 0, 0},
        {"MCDONALD", 32, 1}, {"mcdonald", 32, 1}, {"MCDONALDS", 32, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " flags " + std::to_string(c.flags));
        EXPECT_EQ(Verify(path.path, MER_ENGLISH, c.flags, c.word).ok, c.ok);
    }
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

TEST(Verify, VariantBitOnlyForAnAccentTolerantMatch) {
    // A front unidict that cannot look an English word up (no clam at all, or only a French
    // one) must not report the word found later in an English word cache as a variant match.
    std::uint32_t status = 0;
    mer_phon *phon = mer_phon_default(&status);
    ASSERT_NE(phon, nullptr);
    struct Case {
        const char *name;
        std::uint32_t clam_language; // 0: no clam
    };
    const Case cases[] = {
        {"no clam", 0}, {"French clam", MER_FRENCH}, {"English clam", MER_ENGLISH}};
    // Each case gets its own folder, so the unidict is created anew and no clam of an earlier case
    // remains in it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        mer_unidict *u = mer_unidictopen(dir.file("user.udc").c_str(), MER_CLAM_CREATE, &status);
        ASSERT_NE(u, nullptr);
        if (c.clam_language) {
            // One set of phonetic data serves all the cases, so its language is set again before
            // each clam is opened, and it is freed after the last unidict is closed.
            phon->language = c.clam_language;
            ASSERT_EQ(mer_unidict_clamopen_with_phon(phon, MER_CLAM_CREATE, u, &status), nullptr);
            ASSERT_EQ(mer_unidict_select(u, c.clam_language), 1);
        }
        Cache cache(MER_ENGLISH, {"dog"});
        Path path({{u, MER_SEARCH_FRONT}, {cache.cache, MER_SEARCH_DEFAULT}});
        // The unidict is asked first and holds no words, so dog must come from the word cache
        // behind it. In the English case the front lookup can really run and miss, and that miss
        // must leave no variant bit behind either.
        const Outcome o = Verify(path.path, MER_ENGLISH, MER_VERIFY_VARIANTS, "dog");
        EXPECT_EQ(o.ok, 1);
        EXPECT_EQ(o.result & MER_RESULT_VARIANT, 0u);
        // The front item did not supply the word, so it must not mark it as excluded.
        EXPECT_EQ(o.excluded, 0u);
        mer_unidictclose(u);
    }
    mer_phon_free(phon);
}

} // namespace
} // namespace quorlex::test
