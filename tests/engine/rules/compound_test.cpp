// Compound decomposition through mer_compound_init_find over a fake dictionary: the language
// rules on hand-picked words, and the search against a brute-force decomposer over generated
// words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/rules/compound.h"
#include "engine/text/chartables.h"

namespace quorlex {
namespace {

using Dict = std::map<std::string, std::uint32_t>;

// Serves as the word lookup behind the compound context. 0 stands for unknown, so a dictionary
// value has to be nonzero to count as a word.
std::uint32_t dict_find(const char *text, void *context) {
    const auto *dict = static_cast<const Dict *>(context);
    const auto it = dict->find(text);
    return it == dict->end() ? 0 : it->second;
}

struct Result {
    int accepted = 0;
    std::uint32_t value = 0;
    std::vector<std::uint8_t> marks;
};

// A part lookup that offers every known prefix length at once in the found-length bits.
std::uint32_t every_length(const char *text, void *context, std::uint32_t min_length,
                           std::uint32_t *found_length, std::uint8_t *bits) {
    // Goes through the prefixes from short to long and sets bit len - 1 for each known one, so
    // length 9 is bit 0 of byte 1. Bits are only added, so the caller must hand in a cleared
    // array. The library's own mer_compound_part_find, by contrast, sets the bit of the longest
    // prefix alone.
    const auto *dict = static_cast<const Dict *>(context);
    const std::string t = text;
    std::uint32_t value = 0;
    *found_length = 0;
    for (std::size_t len = std::max<std::size_t>(min_length, 1); len <= t.size(); ++len) {
        const auto it = dict->find(t.substr(0, len));
        if (it == dict->end() || !it->second)
            continue;
        bits[(len - 1) / 8] =
            static_cast<std::uint8_t>(bits[(len - 1) / 8] | 1u << ((len - 1) % 8));
        *found_length = static_cast<std::uint32_t>(len);
        // The returned value belongs to the whole text. Shorter hits set it back to 0, and the
        // full length is tried last, so a known whole text keeps its value.
        value = len == t.size() ? it->second : 0;
    }
    return value;
}

// Runs one word through set-up and check. The dictionary travels as an untyped context pointer,
// hence the const_cast; dict_find reads it as const. The marks are cleared beforehand and cut to
// the length of the word, so positions the check leaves alone show as 0.
Result check(std::int32_t language, const Dict &dict, const std::string &word,
             const char *name = nullptr) {
    mer_compound_ctx ctx;
    EXPECT_EQ(mer_compound_init_find(&ctx, language, const_cast<Dict *>(&dict), dict_find, name),
              1);
    Result r;
    std::uint8_t marks[MER_COMPOUND_MARKS] = {};
    r.accepted = mer_compound_check(word.c_str(), &ctx, &r.value, marks, sizeof marks);
    r.marks.assign(marks, marks + word.size());
    return r;
}

// Marks as text: one digit per byte ('.' for 0), 129 written as 'x'.
std::string marks_text(const std::vector<std::uint8_t> &marks) {
    // Freiheitskampf reads 1.......51.... in this form: a part at 0, the linking s at 8 and the
    // next part at 9.
    std::string s;
    for (std::uint8_t m : marks)
        s += m == 0 ? '.' : m == MER_MARK_NOT_FOUND ? 'x' : static_cast<char>('0' + m);
    return s;
}

// The dictionary values carry the class of a part in their top three bits: 0x21 is class 1, 0x81
// class 4 and 0xE1 class 7, while 0x23 is class 1 with the bit of value 2 set as well. A plain 1
// is a known word without a class.
struct RuleCase {
    const char *what;
    std::int32_t language;
    Dict dict;
    std::string word;
    int accepted;
    const char *marks;          // expected marks when accepted (or when given), null: not checked
    const char *name = nullptr; // the dictionary's context name
};

TEST(Compound, LanguageRules) {
    // Code page 1 (German, Swedish, Dutch): 0x81 u diaeresis, 0xE1 sharp s. Code page 3
    // (Hungarian): 0xE1 a acute, 0xE9 e acute, 0xF5 o double acute. Code page 2 (Russian):
    // 0xED 0xE5 the letters of "ne".
    const std::vector<RuleCase> cases = {
        {"five letters are never decomposed", 2, {{"bau", 1}, {"amt", 1}}, "bauam", 0, nullptr},
        {"a plain pair", 2, {{"haus", 1}, {"tor", 1}}, "Haustor", 1, "1...1..", nullptr},
        {"linking letter after an ending that needs it",
         2,
         {{"freiheit", 1}, {"kampf", 1}},
         "Freiheitskampf",
         1,
         "1.......51....",
         nullptr},
        {"no linking letter after an ending that needs it",
         2,
         {{"freiheit", 1}, {"kampf", 1}},
         "Freiheitkampf",
         0,
         nullptr,
         nullptr},
        {"a participle may follow such an ending",
         2,
         {{"zeitung", 1}, {"lesend", 1}},
         "Zeitunglesend",
         1,
         "1......1.....",
         nullptr},
        {"a function word may not end a compound",
         2,
         {{"kampf", 1}, {"und", 1}},
         "kampfund",
         0,
         nullptr,
         nullptr},
        {"a listed prefix", 2, {{"gang", 1}}, "Ausgang", 1, "2..1...", nullptr},
        {"a listed prefix with an umlaut",
         2,
         {{"fall", 1}},
         "\x9A"
         "berfall",
         1,
         "2...1...",
         nullptr},
        {"a part may not start with a letter pair outside the table",
         2,
         {{"haus", 1}, {"tzor", 1}},
         "haustzor",
         0,
         nullptr,
         nullptr},
        {"two parts of class 1", 2, {{"haus", 0x21}, {"tor", 0x21}}, "haustor", 0, nullptr},
        {"a class 4 part", 2, {{"haus", 0x81}, {"tor", 0x21}}, "haustor", 0, nullptr},
        {"class 7 only at the end", 2, {{"haus", 0x21}, {"tor", 0xE1}}, "haustor", 1, "1...1.."},
        {"class 7 not at the end", 2, {{"haus", 0xE1}, {"tor", 0x21}}, "haustor", 0, nullptr},
        {"lower case with a class and bit 2",
         2,
         {{"haus", 1}, {"tor", 0x23}},
         "haustor",
         0,
         nullptr},
        {"capitalised with a class and bit 2",
         2,
         {{"haus", 1}, {"tor", 0x23}},
         "Haustor",
         1,
         "1...1.."},
        {"a repeated part", 2, {{"kampf", 1}, {"tor", 1}}, "Kampftorkampf", 0, nullptr},
        {"old spelling: three consonants before a vowel",
         2,
         {{"schiff", 1}, {"fahrt", 1}},
         "Schifffahrt",
         0,
         nullptr,
         "de_DE_1901"},
        {"old spelling: the shared consonant",
         2,
         {{"schiff", 1}, {"fahrt", 1}},
         "Schiffahrt",
         1,
         "1....4....",
         "de_DE_1901"},
        {"old spelling needs its name",
         2,
         {{"schiff", 1}, {"fahrt", 1}},
         "Schiffahrt",
         0,
         nullptr,
         "de_DE"},
        {"old spelling name followed by a variant",
         14,
         {{"schiff", 1}, {"fahrt", 1}},
         "Schiffahrt",
         1,
         "1....4....",
         "de_CH_1901-x"},
        {"new spelling keeps three consonants",
         2,
         {{"schiff", 1}, {"fahrt", 1}},
         "Schifffahrt",
         1,
         "1.....1....",
         nullptr},
        {"Swedish vowel link", 7, {{"gata", 1}, {"sten", 1}}, "gataosten", 1, "1...51..."},
        {"Swedish s link", 7, {{"dag", 1}, {"tid", 1}}, "dagstid", 1, "1..51.."},
        {"Swedish no link after s", 7, {{"hus", 1}, {"tak", 1}}, "husstak", 0, nullptr},
        {"Danish s after x is no link", 8, {{"tax", 1}, {"bil", 1}}, "taxsbil", 0, nullptr},
        {"Danish e link", 8, {{"kat", 1}, {"bil", 1}}, "katebil", 1, "1..51.."},
        {"Danish two links in a row", 8, {{"kat", 1}, {"bil", 1}}, "katesbil", 0, nullptr},
        {"Danish link at the last byte", 8, {{"kat", 1}, {"bil", 1}}, "katbile", 0, nullptr},
        {"Norwegian plain pair", 9, {{"kat", 1}, {"bil", 1}}, "katbil", 1, "1..1.."},
        {"Dutch s link", 10, {{"stad", 1}, {"huis", 1}}, "stadshuis", 1, "1...51..."},
        {"Dutch prefix", 10, {{"directeur", 1}}, "adjunct-directeur", 1, "2.......1........"},
        {"Dutch refuses a part start", 10, {{"stad", 1}, {"hxis", 1}}, "stadhxis", 0, nullptr},
        {"Finnish n link", 16, {{"talo", 1}, {"ovi", 1}}, "talonovi", 1, "1...51.."},
        {"Finnish no n link after s", 16, {{"kas", 1}, {"ovi", 1}}, "kasnovi", 0, nullptr},
        {"Thai parts of three bytes", 38, {{"abc", 1}, {"def", 1}}, "abcdef", 1, "1..1.."},
        {"without rules: short parts", -7, {{"a", 1}, {"bc", 1}}, "abc", 1, "11."},
        {"without rules: no linking", -7, {{"dag", 1}, {"tid", 1}}, "dagstid", 0, nullptr},
        {"Polish prefix", 23, {{"dobry", 1}}, "niedobry", 1, "2..1...."},
        {"Polish prefix, rest unknown", 23, {{"dobry", 1}}, "niezly", 0, "2..x.."},
        {"Polish prefix twice",
         23,
         {{"dobry", 1}, {"najdobry", 1}},
         "najnajdobry",
         0,
         "2..x......."},
        {"Russian prefix in Cyrillic",
         18,
         {{"\xE4\xF0\xF3\xE3", 1}},
         "\xED\xE5\xE4\xF0\xF3\xE3",
         1,
         "2.1..."},
        {"Russian Latin ne is no prefix",
         18,
         {{"\xE4\xF0\xF3\xE3", 1}},
         "ne\xE4\xF0\xF3\xE3",
         0,
         nullptr},
        {"Hungarian pair", 28, {{"h\xE1z", 1}, {"tet\xF5", 1}}, "h\xE1ztet\xF5", 1, "1..1..."},
        {"Hungarian stripped ending is marked",
         28,
         {{"h\xE1z", 1}, {"tet\xF5", 1}},
         "h\xE1ztet\xF5"
         "ben",
         1,
         "1..1...1..",
         nullptr},
        {"Hungarian prefix", 28, {{"csin\xE1l", 1}}, "megcsin\xE1l", 1, "2..1.....", nullptr},
        {"Hungarian restored final vowel",
         28,
         {{"h\xE1z", 1}, {"k\xF6rte", 1}},
         "h\xE1zk\xF6rt\xE9"
         "ben",
         1,
         "1..1....1..",
         nullptr},
        {"Hungarian stem with a bare final vowel",
         28,
         {{"h\xE1z", 1}, {"k\xF6rte", 1}},
         "h\xE1zk\xF6rteben",
         0,
         nullptr,
         nullptr},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.word);
        const Result r = check(c.language, c.dict, c.word, c.name);
        EXPECT_EQ(r.accepted, c.accepted);
        // Marks are compared for refused words too when the row gives them: niezly is refused, yet
        // 2..x.. says that a prefix was taken and that nothing known starts at position 3.
        if (c.marks) {
            EXPECT_EQ(marks_text(r.marks), c.marks);
        }
    }
}

// Set-up returns 0 for a language without compound rules, here English and French. A negative
// language number asks for decomposition without rules: the number is stored as positive, the
// minimum lengths drop to 3 and 1, and there is no linking test.
TEST(Compound, SetUpAndPartFind) {
    mer_compound_ctx ctx;
    Dict dict = {{"ab", 5}, {"abc", 6}, {"abcde", 7}};
    EXPECT_EQ(mer_compound_init_find(&ctx, MER_ENGLISH, &dict, dict_find, "x"), 0);
    EXPECT_EQ(mer_compound_init_lookup(&ctx, MER_FRENCH, nullptr, mer_compound_part_find, ""), 0);
    const std::string long_name(150, 'n');
    ASSERT_EQ(mer_compound_init_find(&ctx, MER_GERMAN, &dict, dict_find, long_name.c_str()), 1);
    EXPECT_EQ(ctx.min_word, 6u);
    EXPECT_EQ(ctx.min_part, 3u);
    // The name of 150 characters is cut so that it fits with its closing zero; it does not make
    // the set-up fail.
    EXPECT_EQ(std::strlen(ctx.name), MER_COMPOUND_NAME_MAX - 1);
    ASSERT_EQ(mer_compound_init_find(&ctx, -MER_ENGLISH, &dict, dict_find, nullptr), 1);
    EXPECT_EQ(ctx.language, static_cast<std::uint32_t>(MER_ENGLISH));
    EXPECT_EQ(ctx.min_word, 3u);
    EXPECT_EQ(ctx.min_part, 1u);
    EXPECT_STREQ(ctx.name, "");
    EXPECT_EQ(ctx.linking, nullptr);

    struct Case {
        const char *text;
        std::uint32_t min;
        std::uint32_t value, length, last_value;
    };
    const std::vector<Case> cases = {
        {"abcde", 1, 7, 5, 7}, // the whole text
        {"abcdx", 1, 0, 3, 6}, // the longest known prefix
        {"abx", 3, 0, 0, 0},   // the known prefix is shorter than the minimum
        {"ab", 3, 0, 0, 0},    // the text itself is shorter than the minimum
        {"zz", 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // 99 is no expected answer, so the length must have been written even where nothing was
        // found.
        std::uint32_t length = 99;
        std::uint8_t bits[8] = {};
        EXPECT_EQ(mer_compound_part_find(c.text, &ctx, c.min, &length, bits), c.value);
        EXPECT_EQ(length, c.length);
        // This value belongs to the longest known prefix and can be set where the return value is
        // 0: abcdx gives length 3 and last_value 6 although the whole text is unknown.
        EXPECT_EQ(ctx.last_value, c.last_value);
        // At most one bit may be set. In abcdx the prefix ab is known too, but only bit 2, for
        // abc, is expected. Testing c.length first keeps a length of 0 from wrapping around in the
        // subtraction.
        for (std::uint32_t k = 0; k < 64; ++k)
            EXPECT_EQ((bits[k / 8] >> (k % 8)) & 1, c.length && k == c.length - 1 ? 1 : 0) << k;
    }
    for (std::uint32_t language = 0; language <= 40; ++language) {
        const bool expected = language == 2 || language == 7 || language == 8 || language == 9 ||
                              language == 10 || language == 14 || language == 15 ||
                              language == 16 || language == 18 || language == 23 ||
                              language == 28 || language == 38;
        EXPECT_EQ(mer_compound_supported(language), expected ? 1 : 0) << language;
    }
}

// before is the byte in front of the text. It matters when the ending takes up the whole text: ban
// is stripped after z but not after a. stem is the number of bytes left, 3 for kézzel, where the
// second z goes with the ending.
TEST(Compound, HungarianEndings) {
    struct Case {
        const char *text;
        std::uint8_t before;
        int stripped;
        std::uint32_t stem;
    };
    // Code page 3: 0xE1 a acute, 0xE9 e acute.
    const std::vector<Case> cases = {
        {"h\xE1zban", 't', 1, 3}, {"ban", 'z', 1, 0},
        {"ban", 'a', 0, 0},       // an ending alone after a or e
        {"k\xE9zzel", 't', 1, 3}, // the assimilated instrumental: kez + zel
        {"k\xE9zel", 't', 0, 0},  // without the doubled consonant
        {"zel", 'z', 1, 0},       // one stem byte equal to the byte before
        {"zel", 'k', 0, 0},       {"aut\xF3val", 'x', 1, 4}, // v after a vowel
        {"h\xE1zval", 'x', 0, 0}, // v after a consonant assimilates instead
        {"xyz", 'a', 1, 2},       {"qqq", 'a', 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t stem = 99;
        EXPECT_EQ(mer_hu_suffix_strip(c.text, c.before, &stem), c.stripped);
        if (c.stripped) {
            EXPECT_EQ(stem, c.stem);
        }
    }
}

// ---- the brute-force reference ----

// Enumerates every decomposition that the rules of the context allow and validates each one
// the way a complete decomposition is judged: last part, part pairs, linking letters in a
// row, repeated parts, the final test.
class Reference {
public:
    // Holds the context and the dictionary by reference, so both must outlive the object. The old
    // spelling is passed in and not read from the name in the context, so the reference does not
    // depend on how the library recognises that name.
    Reference(const mer_compound_ctx &ctx, const Dict &dict, bool old_spelling)
        : ctx_(ctx), dict_(dict), old_(old_spelling) {}

    bool accepts(const std::string &word) {
        w_ = word;
        n_ = word.size();
        if (n_ < ctx_.min_word)
            return false;
        if (old_) {
            // The old spelling writes three equal consonants before a vowel or h as two, so a word
            // that still has three is refused at once: schifffahrt has fff before a. Three at the
            // very end are not looked at, since no letter follows them.
            for (std::size_t i = 0; i + 3 < n_; ++i)
                if (w_[i] == w_[i + 1] && w_[i] == w_[i + 2] && !vowel(w_[i]) &&
                    (w_[i + 3] == 'h' || vowel(w_[i + 3])))
                    return false;
        }
        marks_.assign(n_ + 1, 0);
        classes_.assign(n_ + 1, 0);
        return walk(0, false);
    }

    // Judges a complete split from right to left. e is where the piece on the right starts, f the
    // length handed on for it; a link sets f to 1 but leaves e alone. In freiheitskampf, kampf at
    // 9 gives f = 5 and e = 9, then the s at 8 gives f = 1, so for freiheit part_pair gets the
    // start of kampf and the 1 of the link.
    bool valid(const std::vector<std::uint8_t> &marks, const std::vector<std::uint8_t> &classes,
               std::size_t last) const {
        const char *w = w_.c_str();
        if (ctx_.last_part && ctx_.last_part(w + last))
            return false;
        std::size_t e = n_, f = 0;
        const bool german = ctx_.language == 2 || ctx_.language == 14;
        for (std::size_t i = n_; i-- > 0;) {
            if (!marks[i])
                continue;
            // The first call has no piece on the right: it gets the empty text at the end of the
            // word and length 0.
            if (ctx_.part_pair && ctx_.part_pair(w + e, w + i, static_cast<std::uint32_t>(f)))
                return false;
            f = e - i;
            if (marks[i] == MER_MARK_LINK) {
                // Outside German two links may not follow each other. j runs back to the nearest
                // mark on the left: in katesbil the s at 4 finds the link e at 3, and the split is
                // refused. A link cannot stand at 0, so a second one is at 2 or later.
                if (!german && i >= 2) {
                    std::size_t j = i;
                    while (j > 0 && !marks[j - 1])
                        --j;
                    if (j > 0 && marks[j - 1] == MER_MARK_LINK)
                        return false;
                }
                continue;
            }
            // The piece includes a linking letter behind it, since e was not moved for the link:
            // freiheits in freiheitskampf. The scan for a repeat below runs over links in the same
            // way, so that like is compared with like.
            const std::string seg = w_.substr(i, e - i);
            e = i;
            for (std::size_t j = 0; j < i; ++j) {
                // Prefixes are not counted among the earlier pieces. In kampftorkampf the piece at
                // 8 meets the same text at 0, and the word is refused.
                if (marks[j] != MER_MARK_PART && marks[j] != MER_MARK_RESTORED)
                    continue;
                std::size_t k = j + 1;
                while (k < n_ && (!marks[k] || marks[k] == MER_MARK_LINK))
                    ++k;
                if (w_.substr(j, k - j) == seg && i >= 1)
                    return false;
            }
        }
        return ctx_.final_test ? ctx_.final_test(w, static_cast<std::uint32_t>(n_), marks.data(),
                                                 classes.data()) != 0
                               : true;
    }

private:
    bool vowel(char c) const {
        return mer_lang_chartab(ctx_.language)[static_cast<unsigned char>(c)] & MER_LC_VOWEL;
    }

    // Next starts after a piece [p, p + len): p + len, and p + len - 1 under the old spelling
    // when the piece ends in a doubled consonant before h or a vowel.
    bool next(std::size_t p, std::size_t len, std::uint8_t mark) {
        // A prefix or a link cannot close a word, so the end is accepted only after a dictionary
        // part that passes valid(). If it fails there, nothing is left to try from this piece and
        // the walk goes on to its next length.
        const std::size_t q = p + len;
        if (q == n_ && mark != MER_MARK_PREFIX && mark != MER_MARK_LINK &&
            valid(marks_, classes_, p))
            return true;
        if (q < n_ && walk(q, false))
            return true;
        // The plain continuation has failed by now. In schiffahrt, schiff ends at q = 6 before the
        // vowel a, so the next piece may start at 5 and use the second f again, as fahrt does.
        // With len of at least 2, q - 1 lies to the right of p, so the deeper walk cannot
        // overwrite the mark of this piece.
        if (old_ && len >= 2 && q < n_ && mark != MER_MARK_LINK && w_[q - 1] == w_[q - 2] &&
            !vowel(w_[q - 1]) && (w_[q] == 'h' || vowel(w_[q])))
            return walk(q - 1, true);
        return false;
    }

    // Tries the listed prefixes at position p, then dictionary parts, then a linking letter, and
    // stops at the first split that works. marks_ and classes_ hold the current path; restored
    // says that the letter at p is shared with the piece before.
    bool walk(std::size_t p, bool restored) {
        const char *w = w_.c_str();
        // Listed prefixes.
        if (ctx_.prefix_list) {
            std::uint8_t bits[8] = {};
            if (ctx_.prefix_list(w + p, bits)) {
                // A prefix must leave at least one byte of the word. The eight bytes of bits cover
                // lengths up to 64, enough for the generated words, which are cut to 40.
                for (std::size_t len = 1; p + len < n_; ++len) {
                    if (!((bits[(len - 1) / 8] >> ((len - 1) % 8)) & 1))
                        continue;
                    // A shared first letter decides the mark, even for a prefix. The mark then no
                    // longer shows the kind of piece, so the kind is passed to next() separately.
                    marks_[p] = restored ? MER_MARK_RESTORED : MER_MARK_PREFIX;
                    classes_[p] = 0;
                    if (next(p, len, MER_MARK_PREFIX))
                        return true;
                }
            }
        }
        // Dictionary parts.
        if (!ctx_.part_start || ctx_.part_start(w + p)) {
            for (std::size_t len = ctx_.min_part; p + len <= n_; ++len) {
                const auto it = dict_.find(w_.substr(p, len));
                if (it == dict_.end() || !it->second)
                    continue;
                marks_[p] = restored ? MER_MARK_RESTORED : MER_MARK_PART;
                classes_[p] = static_cast<std::uint8_t>((it->second >> 5) & 7);
                if (next(p, len, MER_MARK_PART))
                    return true;
            }
        }
        // A linking letter.
        if (p >= 1 && p + 1 < n_ && ctx_.linking && ctx_.linking(w + p)) {
            marks_[p] = MER_MARK_LINK;
            classes_[p] = 0;
            if (next(p, 1, MER_MARK_LINK))
                return true;
        }
        // This path is given up, so its mark is removed; valid() reads the whole array and would
        // take a leftover for a piece of a later path.
        marks_[p] = 0;
        classes_[p] = 0;
        return false;
    }

    const mer_compound_ctx &ctx_;
    const Dict &dict_;
    bool old_;
    std::string w_;
    std::size_t n_ = 0;
    std::vector<std::uint8_t> marks_, classes_;
};

struct Language {
    const char *what;
    std::int32_t language;
    const char *alphabet;
    const char *name;
    std::vector<std::string> pieces; // listed prefixes and linking letters to mix in
    bool classes;                    // give parts classes
};

// The reference calls the rule functions of the same context, so the comparison is about the
// search: which splits are tried and how they are judged as a whole. Several splits of a word can
// be valid and the two sides need not choose the same one, so the marks are checked for validity
// and not for equality.
TEST(Compound, SearchFindsWhatBruteForceFinds) {
    const std::vector<Language> languages = {
        {"German", 2, "aeinrstuhk", nullptr, {"aus", "an", "s", "ein", "heit", "ung"}, true},
        {"German old spelling", 2, "aefhilnst", "de_DE_1901", {"ff", "ll", "s", "an"}, false},
        {"Swedish", 7, "aeiostnk", nullptr, {"s", "o", "a", "e"}, false},
        {"Danish", 8, "aestxbkl", nullptr, {"s", "e", "x"}, false},
        {"Dutch", 10, "aeoisdnhk", nullptr, {"s", "anti-", "ex-", "non-"}, false},
        {"Finnish", 16, "aeiostnk", nullptr, {"n", "s"}, false},
        {"Thai", 38, "abcde", nullptr, {}, false},
        {"no rules", -9, "abcs", nullptr, {"s"}, false},
    };
    std::mt19937 rng(20261227);
    for (const Language &lang : languages) {
        SCOPED_TRACE(lang.what);
        const std::string alphabet = lang.alphabet;
        auto random_text = [&](std::size_t len) {
            std::string s;
            for (std::size_t i = 0; i < len; ++i)
                s += alphabet[rng() % alphabet.size()];
            return s;
        };
        // With 40 rounds of 60 words total reaches 2400 for a language, so the limits at the end
        // ask for more than 48 and fewer than 2280 accepted words.
        std::size_t accepted = 0, total = 0, restored = 0;
        for (int round = 0; round < 40; ++round) {
            Dict dict;
            std::vector<std::string> words;
            for (int i = 0; i < 12; ++i) {
                const std::string word = random_text(2 + rng() % 5);
                // Gives 1, 5, 9 or 13: nonzero, so the word counts as known, and below 32, so the
                // class bits stay free for the next step.
                std::uint32_t value = 1 + (rng() % 4) * 4;
                if (lang.classes && rng() % 2)
                    value |= static_cast<std::uint32_t>(1 + rng() % 7) << 5;
                dict[word] = value;
                words.push_back(word);
            }
            if (lang.name) {
                // Parts that end in a doubled consonant and parts that start with it.
                for (const char *word : {"schiff", "fahrt", "stoff", "fetzen", "ball", "lehre"}) {
                    dict[word] = 1;
                    words.push_back(word);
                }
            }
            mer_compound_ctx ctx;
            ASSERT_EQ(mer_compound_init_find(&ctx, lang.language, &dict, dict_find, lang.name), 1);
            for (int t = 0; t < 60; ++t) {
                std::string word;
                const int parts = 2 + static_cast<int>(rng() % 4);
                for (int k = 0; k < parts; ++k) {
                    // Seven picks in ten are dictionary words and two are listed pieces. The rest
                    // is noise of one or two letters, which also stands in where a language has no
                    // pieces.
                    const unsigned pick = rng() % 10;
                    if (pick < 7)
                        word += words[rng() % words.size()];
                    else if (pick < 9 && !lang.pieces.empty())
                        word += lang.pieces[rng() % lang.pieces.size()];
                    else
                        word += random_text(1 + rng() % 2);
                }
                if (lang.name && rng() % 2) {
                    // The old spelling writes three equal letters as two.
                    for (std::size_t i = 0; i + 2 < word.size(); ++i)
                        if (word[i] == word[i + 1] && word[i] == word[i + 2])
                            word.erase(i, 1);
                }
                if (word.size() > 40)
                    word.resize(40);
                SCOPED_TRACE(word);
                Reference ref(ctx, dict, lang.name != nullptr);
                const bool expected = ref.accepts(word);
                std::uint8_t marks[MER_COMPOUND_MARKS] = {};
                // Calls the search directly instead of going through mer_compound_check, with
                // words that are already in lower case.
                const std::uint32_t value = ctx.decompose(word.c_str(), &ctx, marks);
                ++total;
                ASSERT_EQ(value != 0, expected);
                if (lang.language >= 0 && !lang.classes) {
                    // The same search over a lookup that offers several lengths per probe.
                    mer_compound_ctx multi;
                    ASSERT_EQ(mer_compound_init_lookup(&multi, std::uint32_t(lang.language), &dict,
                                                       every_length, lang.name),
                              1);
                    std::uint8_t multi_marks[MER_COMPOUND_MARKS] = {};
                    EXPECT_EQ(multi.decompose(word.c_str(), &multi, multi_marks) != 0, expected);
                }
                if (!value)
                    continue;
                ++accepted;
                for (std::size_t i = 0; i < word.size(); ++i)
                    restored += marks[i] == MER_MARK_RESTORED;
                // The marks describe a valid decomposition whose last part gave the value.
                std::vector<std::uint8_t> m(marks, marks + word.size()), classes(word.size(), 0);
                std::size_t last = 0;
                // Rebuilds what the marks leave out: the text of each part is cut from the word
                // and looked up, and its class is taken from the value. In schiffahrt the part at
                // 0 meets the mark 4 at position 5, so its text runs up to 6 and is schiff, not
                // schif.
                for (std::size_t i = 0; i < word.size(); ++i) {
                    if (m[i] == MER_MARK_PART || m[i] == MER_MARK_RESTORED) {
                        std::size_t k = i + 1;
                        while (k < word.size() && !m[k])
                            ++k;
                        // A part followed by one that shares its last letter ends there.
                        const std::size_t end =
                            k < word.size() && m[k] == MER_MARK_RESTORED ? k + 1 : k;
                        const auto it = dict.find(word.substr(i, end - i));
                        ASSERT_NE(it, dict.end()) << i;
                        classes[i] = static_cast<std::uint8_t>((it->second >> 5) & 7);
                        last = i;
                    }
                }
                EXPECT_TRUE(ref.valid(m, classes, last)) << marks_text(m);
                // The last part must reach the end of the word; another mark behind it would mean
                // that a prefix or a link was left there.
                std::size_t k = last + 1;
                while (k < word.size() && !m[k])
                    ++k;
                EXPECT_EQ(k, word.size());
                EXPECT_EQ(value, dict[word.substr(last)]);
            }
        }
        // The generator must give both outcomes in fair numbers for the comparison to mean
        // something.
        EXPECT_GT(accepted, total / 50);
        if (lang.name) {
            // Without a single shared letter the old spelling could pass while that rule went
            // untested.
            EXPECT_GT(restored, 0u);
        }
        EXPECT_LT(accepted, total - total / 20);
    }
}

} // namespace
} // namespace quorlex
