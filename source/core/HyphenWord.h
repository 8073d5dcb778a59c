#pragma once
// The hyphenation result of the engine-based services: a word, its points, and the means to
// cut it at a point, either in its UTF-16 text or, through the provider's hyphenator, in its
// engine text so that the spelling change of a break applies. Used by one thread at a time;
// the hyphenator must outlive a result that cuts engine text.

#include "HyphenPoint.h"
#include "IHyphenWord.h"
#include "LM_UniString.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quorlex {

class HyphenService;
class NativeHyphenator;
class NativeWord;

class HyphenWord : public IHyphenWord {
public:
    // No points and no text: the result for an empty word or a word without points.
    explicit HyphenWord(HyphenService *owner);
    // Cuts the engine text. Takes ownership of nativeWord, also when it throws; codes (one per
    // engine character from codeOffset on) are copied. A code offset past the word's end gives no
    // points.
    HyphenWord(HyphenService *owner, NativeHyphenator *hyphenator, NativeWord *nativeWord,
               const unsigned char *codes, std::vector<HyphenPoint> const &points,
               unsigned codeOffset);
    // The same, cutting the UTF-16 text when cutUtf16 is set.
    HyphenWord(HyphenService *owner, NativeHyphenator *hyphenator, NativeWord *nativeWord,
               const unsigned char *codes, std::vector<HyphenPoint> const &points,
               LM_UniString const &text, bool cutUtf16, unsigned codeOffset);
    // Cuts the engine text of a word that stands inside a longer text (between punctuation):
    // the native word is the part of text that starts at unit wordStart, the points count in
    // text, and a cut keeps the units before and after the word on their sides.
    HyphenWord(HyphenService *owner, NativeHyphenator *hyphenator, NativeWord *nativeWord,
               const unsigned char *codes, std::vector<HyphenPoint> const &points,
               unsigned codeOffset, LM_UniString const &text, unsigned wordStart);
    // Any of the above over an engine word given as its text (copied, at most 63 bytes are
    // kept), its engine language and its length in engine characters (0 when it has no usable
    // engine form), with no engine word to own: with no text, the engine word is the word; with
    // a text and cutUtf16, the UTF-16 text is cut; with a text and not cutUtf16, the engine word
    // is the part of the text that starts at unit wordStart.
    HyphenWord(HyphenService *owner, NativeHyphenator *hyphenator, const char *nativeText,
               unsigned long long nativeLength, unsigned engineLanguage, const unsigned char *codes,
               std::vector<HyphenPoint> const &points, unsigned codeOffset,
               LM_UniString const *text, bool cutUtf16, unsigned wordStart);
    ~HyphenWord() override;

    iterator begin() const override;
    iterator end() const override;
    unsigned GetPointCount() const override;
    void Release() override;
    // False, with both strings left as they were, for an iterator that is not one of this
    // result's points, a point outside the word (its UTF-16 text, or its engine text when
    // the engine cuts), and a result without the text it would cut.
    bool CutWord(iterator point, LM_UniString &prefix, LM_UniString &suffix) override;

    HyphenService *GetOwner() const { return owner; }

    // A result is made and released for every word: each thread keeps the memory of a few
    // released results, and the room of their point lists, for the next ones it makes.
    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size);

private:
    HyphenWord(const HyphenWord &) = delete;
    HyphenWord &operator=(const HyphenWord &) = delete;

    // The codes from codeOffset on and the points, once the engine word is known.
    void TakePoints(const unsigned char *codes, std::vector<HyphenPoint> const &points_);
    // The text the points count in, and where the engine word starts inside it.
    void TakeText(LM_UniString const &text_, bool cutUtf16_, bool inText, unsigned wordStart_);
    bool CutUtf16(int position, LM_UniString &prefix, LM_UniString &suffix) const;
    bool CutNative(int point, LM_UniString &prefix, LM_UniString &suffix) const;

    // The codes a cut can reach: the engine splits at one of its first MER_HYPH_MARKS.
    static constexpr std::size_t kCodes = 64;

    HyphenService *owner;         // not owned
    NativeHyphenator *hyphenator; // not owned
    std::unique_ptr<NativeWord> nativeWord;
    const char *nativeText;                          // the native word's engine text
    std::array<unsigned char, kCodes> hyphenCodes{}; // one code per engine character
    std::vector<HyphenationPoint> points;
    unsigned pointCount;
    unsigned long long nativeLength;
    unsigned engineLanguage;
    bool cutUtf16;
    std::optional<LM_UniString> text; // none: no text of its own
    unsigned codeOffset;
    bool wordInText;      // the native word is a part of text
    unsigned wordStart;   // where it starts there
    char ownText[kCodes]; // the engine text when no engine word holds it
};

} // namespace quorlex
