// Hyphenation of words that stand between punctuation, as a host meets them in running text:
// through the linguistic manager's per-language services and the text-level hyphenation
// service, with the built-in provider over Debian's English and German patterns. Quotes,
// brackets and other non-word units before and after the word are set aside; the points are
// those of the bare word, at their places in the word as given, and each cuts there.
#include "IHyphenService.h"
#include "IHyphenWord.h"
#include "LM_LinguisticService.h"
#include "LinguisticManager.h"
#include "meridian/MeridianWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorlex::test {
namespace {

const bool kWorld = (::testing::AddGlobalTestEnvironment(new MeridianWorld(true)), true);

// A result as the text of the word with "-" after the last unit before each break, and the
// two parts of each of its cuts.
struct Marked {
    std::string text;
    std::vector<std::pair<std::string, std::string>> cuts;
};

Marked Mark(IHyphenWord *result, const LM_UniString &word) {
    Marked out;
    std::u16string marked;
    auto point = result->begin();
    for (std::size_t i = 0; i < word.length(); ++i) {
        marked.push_back(static_cast<char16_t>(word[i]));
        if (point == result->end() || point->position != int(i))
            continue;
        marked.push_back(u'-');
        LM_UniString prefix, suffix;
        if (result->CutWord(point, prefix, suffix))
            out.cuts.emplace_back(Utf8(prefix), Utf8(suffix));
        else
            out.cuts.emplace_back("(no cut)", "");
        ++point;
    }
    if (point != result->end())
        out.text = "(points outside the word)";
    else
        out.text = Utf8(Units(marked));
    return out;
}

struct HyphenServiceDeleter {
    void operator()(IHyphenService *service) const { service->Release(); }
};

// A word and the punctuation a text puts around it.
struct Case {
    const char16_t *before;
    const char16_t *word;
    const char16_t *after;
};

const char16_t *const kEnglishWords[][2] = {
    {u"responsibility", u"re-spon-si-bil-ity"},
    {u"computer's", u"com-puter's"},
    {u"well-known", u"well--known"},
};
const Case kEnglish[] = {
    {u"(", u"responsibility", u")"},
    {u"\"", u"responsibility", u"\","},
    {u"\u201c", u"responsibility", u"\u201d"},
    {u"\u2018", u"responsibility", u"\u2019"},
    {u"...", u"responsibility", u""},
    {u"", u"responsibility", u"..."},
    {u"", u"responsibility", u"),"},
    {u"[", u"responsibility", u"]:"},
    {u"\u00ab", u"responsibility", u"\u00bb"},
    {u"\u2014", u"responsibility", u"\u2014"},
    {u"(", u"computer's", u")"},
    // More than the engine's 63 units with the punctuation, a word of the engine's without.
    {u"\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014(",
     u"pneumonoultramicroscopicsilicovolcanoconiosis",
     u")\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014"},
    {u"\"", u"well-known", u"\""},
};

const char16_t *const kGermanWords[][2] = {
    {u"Silbentrennung", u"Sil-ben-tren-nung"},
    {u"Zucker", u"Zu-cker"},
};
const Case kGerman[] = {
    {u"\u201e", u"Silbentrennung", u"\u201c"},  {u"(", u"Silbentrennung", u")"},
    {u"\u00bb", u"Silbentrennung", u"\u00ab,"}, {u"\u201a", u"Silbentrennung", u"\u2018"},
    {u"...", u"Silbentrennung", u"!"},          {u"\u201e", u"Zucker", u"\u201c"},
};

class PunctuationHyphenation : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_unique<LinguisticManager>(
            nullptr, LM_FileSpec(MeridianWorld::Get().shared.c_str()));
    }

    // Through the language's linguistic service and its text-level hyphenation service: each
    // bare word as given, then each case, whose points and cuts are the bare word's with the
    // punctuation kept on its side.
    template <std::size_t W, std::size_t C>
    void Expect(const char *locale, const char16_t *const (&words)[W][2], const Case (&cases)[C]) {
        LM_LinguisticService *service = manager->CreateLinguisticService(nullptr, locale);
        ASSERT_NE(service, nullptr);
        std::unique_ptr<IHyphenService, HyphenServiceDeleter> text(
            IHyphenService::createInstance(manager->GetDefaultProvider(locale, 1), locale));
        ASSERT_NE(text, nullptr);
        auto both = [&](const LM_UniString &word) {
            IHyphenWord *result = service->Hyphenate(word);
            IHyphenWord *alone = text->Hyphenate(word);
            std::pair<Marked, Marked> out{Mark(result, word), Mark(alone, word)};
            service->ReleaseHyphenWord(result);
            alone->Release();
            return out;
        };
        for (const auto &w : words) {
            SCOPED_TRACE(std::string(locale) + " " + Utf8(Units(w[0])));
            const auto got = both(Units(w[0]));
            EXPECT_EQ(got.first.text, Utf8(Units(w[1])));
            EXPECT_EQ(got.second.text, Utf8(Units(w[1])));
        }
        for (const Case &c : cases) {
            const std::string before = Utf8(Units(c.before)), after = Utf8(Units(c.after));
            const LM_UniString word = Units(std::u16string(c.before) + c.word + c.after);
            SCOPED_TRACE(std::string(locale) + " " + Utf8(word));
            const Marked bare = both(Units(c.word)).first;
            Marked want;
            want.text = before + bare.text + after;
            for (const auto &cut : bare.cuts)
                want.cuts.emplace_back(before + cut.first, cut.second + after);
            const auto got = both(word);
            EXPECT_EQ(got.first.text, want.text);
            EXPECT_EQ(got.first.cuts, want.cuts);
            EXPECT_EQ(got.second.text, want.text);
            EXPECT_EQ(got.second.cuts, want.cuts);
        }
        manager->ReleaseLinguisticService(service);
    }

    std::unique_ptr<LinguisticManager> manager;
};

TEST_F(PunctuationHyphenation, EnglishWordsKeepTheirPointsBetweenPunctuation) {
    Expect("en_US", kEnglishWords, kEnglish);
}

TEST_F(PunctuationHyphenation, GermanWordsKeepTheirPointsBetweenPunctuation) {
    Expect("de_DE", kGermanWords, kGerman);
}

} // namespace
} // namespace quorlex::test
