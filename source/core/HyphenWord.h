#pragma once
// The hyphenation result of the engine-based services: a word, its points, and the means to
// cut it at a point, either in its UTF-16 text or, through the provider's hyphenator, in its
// engine text so that the spelling change of a break applies. Used by one thread at a time;
// the hyphenator must outlive a result that cuts engine text.

#include "HyphenPoint.h"
#include "IHyphenWord.h"
#include "LM_UniString.h"

#include <memory>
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

private:
    HyphenWord(const HyphenWord &) = delete;
    HyphenWord &operator=(const HyphenWord &) = delete;

    bool CutUtf16(int position, LM_UniString &prefix, LM_UniString &suffix) const;
    bool CutNative(int point, LM_UniString &prefix, LM_UniString &suffix) const;

    HyphenService *owner;         // not owned
    NativeHyphenator *hyphenator; // not owned
    std::unique_ptr<NativeWord> nativeWord;
    const char *nativeText;                 // the native word's engine text
    std::vector<unsigned char> hyphenCodes; // one code per engine character
    std::vector<HyphenationPoint> points;
    unsigned pointCount;
    unsigned long long nativeLength;
    bool cutUtf16;
    LM_UniString text;
    unsigned codeOffset;
    bool wordInText;    // the native word is a part of text
    unsigned wordStart; // where it starts there
};

} // namespace quorlex
