// Hyphenation through a plug-in provider: the user's hyphenated words first (foreign case), the
// plug-in's points converted, and cutting at both kinds of points, also after the service went.
#include "ServicesTestSupport.h"

#include "IHyphenWord.h"
#include "plugins/PlugInHyphenationService2.h"

using namespace plugin_test;
using namespace quorlex;
using fakeplugin::Call;
using fakeplugin::Kind;

namespace {

// Narrows the service to the plug-in class so that the tests can reach its own methods, and hands
// ownership to the caller. ASSERT_NE needs a void function, so a wrong type is recorded with
// EXPECT_NE and comes back as an empty pointer.
std::unique_ptr<PlugInHyphenationService2> Hyphenator(PlugInProvider *provider, const char *locale,
                                                      unsigned short mode) {
    HyphenService *service = provider->CreateHyphenationService(locale, mode);
    auto *plugIn = dynamic_cast<PlugInHyphenationService2 *>(service);
    EXPECT_NE(plugIn, nullptr);
    return std::unique_ptr<PlugInHyphenationService2>(plugIn);
}

// A copy of one hyphenation point that can be compared and printed. In the expected values below,
// flag is true for points from the user's words and false for the plug-in's.
struct Point {
    int position;
    int kind;
    int value;
    bool flag;
    bool operator==(const Point &o) const {
        return position == o.position && kind == o.kind && value == o.value && flag == o.flag;
    }
};

// GoogleTest finds this operator by argument-dependent lookup and uses it to print points when a
// comparison fails.
std::ostream &operator<<(std::ostream &out, const Point &p) {
    return out << "{" << p.position << " " << p.kind << " " << p.value << " " << p.flag << "}";
}

// Copies the points by value, so they stay usable after the word has been released.
std::vector<Point> PointsOf(IHyphenWord *word) {
    std::vector<Point> points;
    for (auto p = word->begin(); p != word->end(); ++p)
        points.push_back({p->position, p->kind, p->value, p->flag});
    return points;
}

struct Hyphenated {
    std::vector<Point> points;
    unsigned plugInCalls;
};

// The script's call counter keeps running from case to case, so the calls made for this word are
// the difference around Hyphenate. The points are copied before Release gives the result back.
Hyphenated Hyphenate(PlugInHyphenationService2 &service, fakeplugin::Script *script,
                     const std::string &word) {
    const unsigned before = script->Calls(Call::GetHyphenationPoints);
    IHyphenWord *result = service.Hyphenate(Uni(word));
    Hyphenated h{PointsOf(result), script->Calls(Call::GetHyphenationPoints) - before};
    EXPECT_EQ(result->GetPointCount(), h.points.size());
    result->Release();
    return h;
}

TEST(PlugInHyphenation, LetsTheUsersHyphenatedWordsComeFirst) {
    KeptProvider p = ListedProvider("ForeignHyphenator");
    p.script->Reset();
    p.script->points[u"Beispiel"] = {{1, 0, 0}};
    // The first kind is wider than 8 bits on purpose: of 0x0102 only the low byte, 2, is expected
    // back.
    p.script->points[u"Zucker"] = {{2, 0x0102, 0x0003}, {3, 1, 0}};
    // The plug-in would offer a point here, so an empty result shows that the user's ban on
    // breaking wins.
    p.script->points[u"Abcd"] = {{0, 0, 0}};
    TempUserDictionary user(kGerman);
    // Marks 2, 3 and 4 stand where the word may be broken; one before the first letter marks
    // the word as not to be broken.
    user.Add("Bei\x02sp\x03iel");
    // The literal is split because a hex escape takes in every hex digit that follows: A, b, c and
    // d would otherwise become part of the mark's value.
    user.Add("\x03"
             "Ab\x02"
             "cd");
    struct Case {
        unsigned short usage;
        std::string word;
        std::vector<Point> points;
        unsigned plugInCalls;
    };
    // A position is the zero-based index of the letter before the break, and a user point's kind
    // is its mark less 2. In "Beispiel" mark 2 follows "Bei", giving position 2 and kind 0; mark 3
    // follows "Beisp", giving position 4 and kind 1.
    const std::vector<Case> cases = {
        {kDictUseMainAndUser, "Beispiel", {{2, 0, 0, true}, {4, 1, 0, true}}, 0},
        {kDictUseMainAndUser, "Abcd", {}, 0},
        // No user entry: the plug-in's points, kind and value cut to 8 bits.
        {kDictUseMainAndUser, "Zucker", {{2, 2, 3, false}, {3, 1, 0, false}}, 1},
        {kDictUseUserOnly, "Zucker", {}, 0},
        {kDictUseUserOnly, "Beispiel", {{2, 0, 0, true}, {4, 1, 0, true}}, 0},
        {kDictUseMainOnly, "Beispiel", {{1, 0, 0, false}}, 1},
        // Non-word units only: nobody is asked.
        {kDictUseMainAndUser, "--", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word + " usage " + std::to_string(c.usage));
        std::unique_ptr<PlugInHyphenationService2> service =
            Hyphenator(p.provider, "de_DE", c.usage);
        ASSERT_TRUE(service->IsForeign());
        const Hyphenated h = Hyphenate(*service, p.script, c.word);
        EXPECT_EQ(h.points, c.points);
        EXPECT_EQ(h.plugInCalls, c.plugInCalls);
    }
    // The enumerators were destroyed after their last Next.
    EXPECT_EQ(p.script->Live(Kind::PointEnumerator), 0);
    // Three different usages were tried, yet the plug-in's hyphenator was told of none: in the
    // foreign case the service applies the usage itself.
    EXPECT_TRUE(p.script->hyphenatorUsages.empty());
}

TEST(PlugInHyphenation, CutsAtUserPointsItselfAndAtOthersThroughThePlugIn) {
    KeptProvider p = ListedProvider("ForeignHyphenator");
    p.script->Reset();
    // Only the point at 2 gets a scripted cut, which leaves the one at 4 for the refusal below.
    p.script->points[u"Zucker"] = {{2, 0, 0}, {4, 0, 0}};
    // The plug-in may change spelling at a break.
    p.script->cuts[{u"Zucker", 2}] = {u"Zuk", u"ker"};
    TempUserDictionary user(kGerman);
    user.Add("Bei\x02spiel");
    // Declared outside the block so that both results outlive the service.
    IHyphenWord *beispiel = nullptr;
    IHyphenWord *zucker = nullptr;
    {
        std::unique_ptr<PlugInHyphenationService2> service =
            Hyphenator(p.provider, "de_DE", kDictUseMainAndUser);
        beispiel = service->Hyphenate(Uni("Beispiel"));
        zucker = service->Hyphenate(Uni("Zucker"));
    }
    // The results cut after their service went: they hold the hyphenator themselves.
    EXPECT_EQ(p.script->Live(Kind::Hyphenator), 1);
    LM_UniString prefix("old"), suffix("old");
    ASSERT_EQ(beispiel->GetPointCount(), 1u);
    // Position 2 puts three letters in the prefix. No cut is scripted for this word, so the split
    // comes from the user's point alone.
    EXPECT_TRUE(beispiel->CutWord(beispiel->begin(), prefix, suffix));
    EXPECT_EQ(Utf8(prefix), "Bei");
    EXPECT_EQ(Utf8(suffix), "spiel");
    EXPECT_FALSE(beispiel->CutWord(beispiel->end(), prefix, suffix));

    ASSERT_EQ(zucker->GetPointCount(), 2u);
    // A plain split at position 2 would give "Zuc" and "ker"; "Zuk" can only come from the
    // plug-in.
    EXPECT_TRUE(zucker->CutWord(zucker->begin(), prefix, suffix));
    EXPECT_EQ(Utf8(prefix), "Zuk");
    EXPECT_EQ(Utf8(suffix), "ker");
    // The plug-in refuses the second point: nothing changes.
    EXPECT_FALSE(zucker->CutWord(std::next(zucker->begin()), prefix, suffix));
    EXPECT_EQ(Utf8(prefix), "Zuk");
    EXPECT_EQ(Utf8(suffix), "ker");
    beispiel->Release();
    zucker->Release();
    // The hyphenator goes once both results have been released.
    EXPECT_EQ(p.script->Live(Kind::Hyphenator), 0);
}

TEST(PlugInHyphenation, HandsItsOwnUserDictionariesToThePlugIn) {
    KeptProvider p = ListedProvider("OwnHyphenator");
    p.script->Reset();
    TempUserDictionary user(kFrench);
    std::unique_ptr<PlugInHyphenationService2> service =
        Hyphenator(p.provider, "fr_FR", kDictUseMainAndUser);
    EXPECT_FALSE(service->IsForeign());
    EXPECT_EQ(service->GetLanguage(), kFrench);
    EXPECT_EQ(p.script->hyphenatorLocales, std::vector<std::string>{"fr_FR"});
    EXPECT_EQ(p.script->hyphenatorUsages, std::vector<LM_DictUseType>{kDictUseMainAndUser});
    const std::size_t lists = p.script->hyphenatorAdded.size();
    EXPECT_GE(lists, 3u);
    // Each dictionary hands over a pair of objects, one for added and one for excluded words, so
    // both lists keep the same length.
    EXPECT_EQ(p.script->hyphenatorExcluded.size(), lists);
    {
        // A dictionary created while the service lives is handed over at once, and taken back when
        // it goes at the end of the block.
        TempUserDictionary more(kFrench);
        EXPECT_EQ(p.script->hyphenatorAdded.size(), lists + 1);
    }
    EXPECT_EQ(p.script->hyphenatorAdded.size(), lists);
    service->SetDictionaryUsage(kDictUseMainOnly);
    EXPECT_EQ(p.script->hyphenatorUsages.back(), kDictUseMainOnly);
    // A failing plug-in gives no points.
    p.script->failures[Call::GetHyphenationPoints] = E_FAIL;
    // Starts with a point in it, to show that a failure empties the vector and does not leave old
    // points behind.
    std::vector<HyphenPoint> points{HyphenPoint(1, 1, 1)};
    service->GetHyphenationPoints(Uni("chocolat"), points);
    EXPECT_TRUE(points.empty());
}

} // namespace
