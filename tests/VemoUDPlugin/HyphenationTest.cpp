// The hyphenator: break points from marked words of the added dictionaries, the 63-unit
// limit, the mark before the first letter, and CutWord's plain split into plug-in strings.
#include "PlugInFixture.h"

#include <memory>
#include <vector>

using vemoud_test::Query;
using vemoud_test::Text;

// Beside the record's own (global) namespace, where comparisons find them.
static bool operator==(const QVHyphenationPoint &a, const QVHyphenationPoint &b) {
    return a.position == b.position && a.kind == b.kind && a.value == b.value;
}

// The test framework prints points with this when a comparison fails, for example {2,0,0}; without
// it the message would show raw bytes.
static std::ostream &operator<<(std::ostream &out, const QVHyphenationPoint &p) {
    return out << "{" << p.position << "," << p.kind << "," << p.value << "}";
}

namespace {

// U+0002, U+0003 and U+0004 in a user word are marks of kinds 0, 1 and 2.
const char16_t kMark0 = u'\x02';
const char16_t kMark1 = u'\x03';
const char16_t kMark2 = u'\x04';

// Gives each test a fresh hyphenator, obtained from the base fixture's provider.
class Hyphenation : public vemoud_test::PlugInFixture {
protected:
    void SetUp() override {
        // Has to come first, because the base fixture sets up the provider that is asked for the
        // hyphenator on the next line.
        PlugInFixture::SetUp();
        hyphenator = Query<IQVPHyphenation>(provider.get(), ::IID_IQVPHyphenation);
        ASSERT_TRUE(hyphenator);
        ASSERT_EQ(hyphenator->InitHyphenation("de_DE"), S_OK);
    }

    // Sets the added dictionaries in search order and leaves the second list empty. A later call
    // replaces the earlier list instead of adding to it. The pointers are plain ones, and the
    // tests keep the dictionaries' owners in scope while they ask for points.
    void Use(std::vector<IQVPUserDictionary *> added) {
        EXPECT_EQ(
            hyphenator->ReInitialiseSearchPath(added.data(), unsigned(added.size()), nullptr, 0),
            S_OK);
    }

    // The points of a word, 3 at a time as the host reads them.
    std::vector<QVHyphenationPoint> Points(const std::u16string &word) {
        Text text(word);
        IEnumHyphenationPoint *raw = nullptr;
        EXPECT_EQ(hyphenator->GetHyphenationPoints(text.get(), text.length(), &raw), S_OK);
        // The enumerator arrives without a reference of its own to give back, so it is destroyed
        // by delete and not by Release.
        std::unique_ptr<IEnumHyphenationPoint> points(raw);
        std::vector<QVHyphenationPoint> all;
        QVHyphenationPoint batch[3];
        unsigned fetched = 0;
        HRESULT r;
        // The batch is stored before the result is tested, because the last call can return
        // S_FALSE and still deliver points. Five points come as S_OK with 3 and then S_FALSE with
        // 2; a loop that tested first would lose those 2.
        do {
            r = points->Next(3, batch, &fetched);
            all.insert(all.end(), batch, batch + fetched);
        } while (r == S_OK);
        return all;
    }

    boost::intrusive_ptr<IQVPHyphenation> hyphenator;
};

TEST_F(Hyphenation, PointsStandAfterTheUnitsBeforeEachMark) {
    struct Case {
        const char *name;
        std::u16string stored;
        std::u16string word;
        std::vector<QVHyphenationPoint> points;
    };
    // A position is the index of the last unit before the mark: abc, mark, defg gives 2. In the
    // case beyond ASCII the first four letters are units 0 to 3, so the first mark gives 3.
    // U+1D49C takes the two units 4 and 5 and x is unit 6, so the second mark gives 6. The marks
    // themselves are not counted.
    const std::vector<Case> cases = {
        {"one mark", u"abc" + std::u16string(1, kMark0) + u"defg", u"abcdefg", {{2, 0, 0}}},
        {"mark before the first letter",
         std::u16string(1, kMark1) + u"ab" + std::u16string(1, kMark0) + u"c",
         u"abc",
         {{kQVPPositionBeforeFirstUnit, 1, 0}, {1, 0, 0}}},
        {"three kinds and a final mark",
         u"a" + std::u16string(1, kMark0) + u"b" + std::u16string(1, kMark1) + u"c" +
             std::u16string(1, kMark2),
         u"abc",
         {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}},
        // Positions count UTF-16 units, not UTF-8 bytes.
        {"letters beyond ASCII",
         u"\u00FCber" + std::u16string(1, kMark0) + u"\U0001D49Cx" + std::u16string(1, kMark0) +
             u"y",
         u"\u00FCber\U0001D49Cxy",
         {{3, 0, 0}, {6, 0, 0}}},
        {"no marked form", u"plain", u"plain", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dictionary = Dictionary({c.stored});
        Use({dictionary.get()});
        // The word is asked for without marks, so the hyphenator has to match it to the stored
        // form with the marks left out.
        EXPECT_EQ(Points(c.word), c.points);
    }
}

TEST_F(Hyphenation, FirstAddedDictionaryWithTheWordWins) {
    auto first = Dictionary({u"ab" + std::u16string(1, kMark0) + u"cd"});
    auto second = Dictionary({u"a" + std::u16string(1, kMark1) + u"bcd"});
    Use({first.get(), second.get()});
    // Exactly one point: the second dictionary's {0,1,0} is not merged in, although it has the
    // same word with a different mark.
    EXPECT_EQ(Points(u"abcd"), (std::vector<QVHyphenationPoint>{{1, 0, 0}}));
    auto empty = Dictionary({});
    // A dictionary without the word does not end the search; the next one in the list is asked.
    Use({empty.get(), second.get()});
    EXPECT_EQ(Points(u"abcd"), (std::vector<QVHyphenationPoint>{{0, 1, 0}}));
    // The dictionaries stay in the list, but with this usage they contribute no points.
    hyphenator->SetDictionaryUsage(kDictUseMainOnly);
    EXPECT_TRUE(Points(u"abcd").empty());
}

TEST_F(Hyphenation, WordsAboveSixtyThreeUnitsAreRefused) {
    const std::u16string word63(63, u'a');
    // With its mark the stored form has 64 units, 1 + 1 + 62, and the 63-unit word still finds it.
    // The limit concerns the word asked for, not the stored form.
    auto dictionary = Dictionary({u"a" + std::u16string(1, kMark0) + std::u16string(62, u'a')});
    Use({dictionary.get()});
    EXPECT_EQ(Points(word63).size(), 1u);
    Text word64(std::u16string(64, u'a'));
    IEnumHyphenationPoint *points = nullptr;
    EXPECT_EQ(hyphenator->GetHyphenationPoints(word64.get(), word64.length(), &points), E_FAIL);
    EXPECT_EQ(points, nullptr);
    // Position 1 lies well inside the word, so the refusal below can only come from the length.
    QVHyphenationPoint point{1, 0, 0};
    UniChar *prefix = nullptr;
    UniChar *suffix = nullptr;
    EXPECT_EQ(hyphenator->CutWord(word64.get(), word64.length(), &point, &prefix, &suffix), E_FAIL);
    EXPECT_EQ(prefix, nullptr);
}

TEST_F(Hyphenation, CutWordSplitsAfterThePointsUnit) {
    struct Case {
        const char *name;
        std::uint32_t position;
        HRESULT result;
        std::u16string prefix;
        std::u16string suffix;
    };
    // The prefix takes position + 1 units: 1 gives ab and 4 gives all five letters, with an empty
    // suffix that still counts as success. 5 equals the length, so no such unit exists and the cut
    // fails.
    const std::vector<Case> cases = {
        {"inside", 1, S_OK, u"ab", u"cde"},
        {"at the first unit", 0, S_OK, u"a", u"bcde"},
        {"at the last unit", 4, S_OK, u"abcde", u""},
        {"past the end", 5, E_FAIL, u"", u""},
        {"the mark before the first letter", kQVPPositionBeforeFirstUnit, E_FAIL, u"", u""},
    };
    Text word(u"abcde");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVHyphenationPoint point{c.position, 0, 0};
        UniChar *prefix = nullptr;
        UniChar *suffix = nullptr;
        ASSERT_EQ(hyphenator->CutWord(word.get(), word.length(), &point, &prefix, &suffix),
                  c.result);
        // A refused cut hands over no strings, so there is nothing to compare or free.
        if (c.result != S_OK)
            continue;
        EXPECT_EQ(vemoud_test::ToU16(prefix), c.prefix);
        EXPECT_EQ(vemoud_test::ToU16(suffix), c.suffix);
        // The stored length is in bytes, two for each UTF-16 unit, and leaves out any terminator:
        // ab gives 4 and the empty suffix gives 0.
        EXPECT_EQ(SysStringByteLen(prefix), 2 * c.prefix.size());
        EXPECT_EQ(SysStringByteLen(suffix), 2 * c.suffix.size());
        SysFreeString(prefix);
        SysFreeString(suffix);
    }
    UniChar *prefix = nullptr;
    UniChar *suffix = nullptr;
    // A missing point is refused with an error and is not read as a cut at position 0.
    EXPECT_EQ(hyphenator->CutWord(word.get(), word.length(), nullptr, &prefix, &suffix), E_FAIL);
}

TEST_F(Hyphenation, PointEnumeratorNextSkipResetAndClone) {
    auto dictionary =
        Dictionary({u"a" + std::u16string(1, kMark0) + u"b" + std::u16string(1, kMark1) + u"c"});
    Use({dictionary.get()});
    Text word(u"abc");
    IEnumHyphenationPoint *raw = nullptr;
    ASSERT_EQ(hyphenator->GetHyphenationPoints(word.get(), word.length(), &raw), S_OK);
    std::unique_ptr<IEnumHyphenationPoint> points(raw);
    QVHyphenationPoint out[3] = {};
    unsigned fetched = 0;
    EXPECT_EQ(points->Next(1, out, &fetched), S_OK);
    EXPECT_EQ(out[0], (QVHyphenationPoint{0, 0, 0}));
    // One point is left, so skipping 7 reports S_FALSE. The skip does not run past the end, and
    // the next read still delivers that last point.
    EXPECT_EQ(points->Skip(7), S_FALSE);
    EXPECT_EQ(points->Next(3, out, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(out[0], (QVHyphenationPoint{1, 1, 0})) << "the skip stopped at the last point";
    EXPECT_EQ(points->Reset(), S_OK);
    // Back at the start, both points come again; S_FALSE because 2 is fewer than the 3 asked for.
    EXPECT_EQ(points->Next(3, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    IEnumHyphenationPoint *clone = nullptr;
    EXPECT_EQ(points->Clone(&clone), E_FAIL);
    void *unknown = nullptr;
    EXPECT_EQ(points->QueryInterface(::IID_IQVPHyphenation, &unknown), E_NOINTERFACE);
    // Answers with the same object and adds a reference, which the end of the test relies on.
    ASSERT_EQ(points->QueryInterface(::IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, static_cast<void *>(points.get()));
    // The reference QueryInterface gave is the only one: giving it back destroys the enumerator.
    EXPECT_EQ(points.release()->Release(), 0u);
}

} // namespace
