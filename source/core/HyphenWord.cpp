#include "core/HyphenWord.h"

#include "core/NativeHyphenation.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/text/codepage.h"

#include <algorithm>

namespace quorlex {

HyphenWord::HyphenWord(HyphenService *owner_)
    : owner(owner_), hyphenator(nullptr), nativeText(nullptr), pointCount(0), nativeLength(0),
      cutUtf16(false), codeOffset(0), wordInText(false), wordStart(0) {}

HyphenWord::HyphenWord(HyphenService *owner_, NativeHyphenator *hyphenator_,
                       NativeWord *nativeWord_, const unsigned char *codes,
                       std::vector<HyphenPoint> const &points_, unsigned codeOffset_)
    : HyphenWord(owner_, hyphenator_, nativeWord_, codes, points_, LM_UniString(), false,
                 codeOffset_) {}

HyphenWord::HyphenWord(HyphenService *owner_, NativeHyphenator *hyphenator_,
                       NativeWord *nativeWord_, const unsigned char *codes,
                       std::vector<HyphenPoint> const &points_, LM_UniString const &text_,
                       bool cutUtf16_, unsigned codeOffset_)
    : owner(owner_), hyphenator(hyphenator_), nativeWord(nativeWord_), nativeText(nullptr),
      pointCount(0), nativeLength(0), cutUtf16(cutUtf16_), text(text_), codeOffset(codeOffset_),
      wordInText(false), wordStart(0) {
    if (nativeWord) {
        nativeText = nativeWord->NativeText();
        nativeLength = nativeWord->NativeLength();
    }
    hyphenCodes.assign(nativeLength, 0);
    // The service's codes start at the offset inside the word; an offset past the word's end
    // leaves nothing of them in the word, and points built on them would cut past it.
    if (codeOffset > nativeLength)
        return;
    for (const HyphenPoint &p : points_) {
        points.emplace_back(p.kind, p.position, p.value, p.flag);
        ++pointCount;
    }
    if (codes)
        std::copy(codes, codes + (nativeLength - codeOffset), hyphenCodes.begin() + codeOffset);
}

HyphenWord::HyphenWord(HyphenService *owner_, NativeHyphenator *hyphenator_,
                       NativeWord *nativeWord_, const unsigned char *codes,
                       std::vector<HyphenPoint> const &points_, unsigned codeOffset_,
                       LM_UniString const &text_, unsigned wordStart_)
    : HyphenWord(owner_, hyphenator_, nativeWord_, codes, points_, text_, false, codeOffset_) {
    // A word that does not lie inside the text is cut as a word of its own.
    wordInText = wordStart_ + nativeLength <= text.length();
    wordStart = wordInText ? wordStart_ : 0;
}

HyphenWord::~HyphenWord() = default;

IHyphenWord::iterator HyphenWord::begin() const { return points.begin(); }

IHyphenWord::iterator HyphenWord::end() const { return points.end(); }

unsigned HyphenWord::GetPointCount() const { return pointCount; }

void HyphenWord::Release() { delete this; }

bool HyphenWord::CutWord(iterator point, LM_UniString &prefix, LM_UniString &suffix) {
    // Only this result's own points: end() or another result's iterator is refused.
    if (points.empty() || point < points.begin() || point >= points.end())
        return false;
    return cutUtf16 ? CutUtf16(point->position, prefix, suffix)
                    : CutNative(point->position, prefix, suffix);
}

bool HyphenWord::CutUtf16(int position, LM_UniString &prefix, LM_UniString &suffix) const {
    const unsigned long n = text.length();
    if (n == 0 || position < 0 || static_cast<unsigned long>(position) >= n)
        return false;
    const unsigned long head = static_cast<unsigned long>(position) + 1;
    prefix = LM_UniString(text.c_str(), head);
    // A zero length would make the string count up to the first zero unit instead.
    if (head == n)
        suffix.SetToEmptyString();
    else
        suffix = LM_UniString(text.c_str() + head, n - head);
    return true;
}

bool HyphenWord::CutNative(int point, LM_UniString &prefix, LM_UniString &suffix) const {
    // The position indexes the codes, one per engine character: it must lie inside the word
    // and inside the marks the engine splits by.
    const long long position = static_cast<long long>(point) - wordStart;
    if (position < 0 || static_cast<unsigned long long>(position) >= nativeLength ||
        static_cast<std::size_t>(position) >= MER_HYPH_MARKS || !hyphenator || !nativeText)
        return false;
    char first[MER_HYPH_PART] = {};
    char second[MER_HYPH_PART] = {};
    hyphenator->Split(nativeText, hyphenCodes.data(), hyphenCodes.data() + position, first, second);
    const unsigned language = nativeWord->EngineLanguage();
    // An engine byte gives at most one UTF-16 unit.
    uint16_t units[MER_HYPH_PART] = {};
    mer_cp_to_u(units, first, MER_HYPH_PART, nullptr, language);
    prefix = LM_UniString(reinterpret_cast<const unsigned short *>(units));
    std::fill(std::begin(units), std::end(units), 0);
    mer_cp_to_u(units, second, MER_HYPH_PART, nullptr, language);
    suffix = LM_UniString(reinterpret_cast<const unsigned short *>(units));
    if (wordInText) {
        // The text around the word stays on its side of the cut.
        const unsigned long after = wordStart + static_cast<unsigned long>(nativeLength);
        if (wordStart > 0)
            prefix = LM_UniString(text.c_str(), wordStart) + prefix;
        if (after < text.length())
            suffix = suffix + LM_UniString(text.c_str() + after, text.length() - after);
    }
    return true;
}

} // namespace quorlex
