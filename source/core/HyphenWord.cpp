#include "core/HyphenWord.h"

#include "core/NativeHyphenation.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/text/codepage.h"

#include <algorithm>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUORLEX_HIDE_MEMORY(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define QUORLEX_SHOW_MEMORY(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define QUORLEX_HIDE_MEMORY(block, size) ((void)(block), (void)(size))
#define QUORLEX_SHOW_MEMORY(block, size) ((void)(block), (void)(size))
#endif

namespace quorlex {

namespace {

// The released results whose memory a thread keeps. Kept memory is hidden from the address
// sanitizer, so that a result used after its release is still caught.
constexpr std::size_t kKeptResults = 8;

struct ResultCache {
    void *blocks[kKeptResults];
    std::size_t blockCount = 0;
    std::vector<HyphenationPoint> lists[kKeptResults];
    std::size_t listCount = 0;

    ~ResultCache();
};

// Set when the thread's cache has gone (the thread is ending): results released after that
// give their memory back at once.
thread_local bool t_cacheGone = false;

ResultCache &Cache() {
    thread_local ResultCache cache;
    return cache;
}

ResultCache::~ResultCache() {
    t_cacheGone = true;
    for (std::size_t i = 0; i < blockCount; ++i) {
        QUORLEX_SHOW_MEMORY(blocks[i], sizeof(HyphenWord));
        ::operator delete(blocks[i]);
    }
    for (std::size_t i = 0; i < listCount; ++i)
        QUORLEX_SHOW_MEMORY(lists[i].data(), lists[i].capacity() * sizeof(HyphenationPoint));
}

// A kept point list, empty with its room, or an empty list.
void TakeList(std::vector<HyphenationPoint> &list) {
    if (t_cacheGone)
        return;
    ResultCache &cache = Cache();
    if (cache.listCount == 0)
        return;
    std::vector<HyphenationPoint> &kept = cache.lists[--cache.listCount];
    QUORLEX_SHOW_MEMORY(kept.data(), kept.capacity() * sizeof(HyphenationPoint));
    list.swap(kept);
}

// Keeps the room of a released result's point list.
void KeepList(std::vector<HyphenationPoint> &list) {
    if (t_cacheGone || list.capacity() == 0)
        return;
    ResultCache &cache = Cache();
    if (cache.listCount == kKeptResults)
        return;
    list.clear();
    std::vector<HyphenationPoint> &kept = cache.lists[cache.listCount++];
    kept.swap(list);
    QUORLEX_HIDE_MEMORY(kept.data(), kept.capacity() * sizeof(HyphenationPoint));
}

} // namespace

void *HyphenWord::operator new(std::size_t size) {
    if (size == sizeof(HyphenWord) && !t_cacheGone) {
        ResultCache &cache = Cache();
        if (cache.blockCount > 0) {
            void *block = cache.blocks[--cache.blockCount];
            QUORLEX_SHOW_MEMORY(block, size);
            return block;
        }
    }
    return ::operator new(size);
}

void HyphenWord::operator delete(void *block, std::size_t size) {
    if (block && size == sizeof(HyphenWord) && !t_cacheGone) {
        ResultCache &cache = Cache();
        if (cache.blockCount < kKeptResults) {
            QUORLEX_HIDE_MEMORY(block, size);
            cache.blocks[cache.blockCount++] = block;
            return;
        }
    }
    ::operator delete(block);
}

HyphenWord::HyphenWord(HyphenService *owner_)
    : owner(owner_), hyphenator(nullptr), nativeText(nullptr), pointCount(0), nativeLength(0),
      engineLanguage(0), cutUtf16(false), codeOffset(0), wordInText(false), wordStart(0) {}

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
      pointCount(0), nativeLength(0), engineLanguage(0), cutUtf16(cutUtf16_),
      codeOffset(codeOffset_), wordInText(false), wordStart(0) {
    if (nativeWord) {
        nativeText = nativeWord->NativeText();
        nativeLength = nativeWord->NativeLength();
        engineLanguage = nativeWord->EngineLanguage();
    }
    text.emplace(text_);
    TakePoints(codes, points_);
}

HyphenWord::HyphenWord(HyphenService *owner_, NativeHyphenator *hyphenator_,
                       NativeWord *nativeWord_, const unsigned char *codes,
                       std::vector<HyphenPoint> const &points_, unsigned codeOffset_,
                       LM_UniString const &text_, unsigned wordStart_)
    : HyphenWord(owner_, hyphenator_, nativeWord_, codes, points_, text_, false, codeOffset_) {
    TakeText(text_, false, true, wordStart_);
}

HyphenWord::HyphenWord(HyphenService *owner_, NativeHyphenator *hyphenator_,
                       const char *nativeText_, unsigned long long nativeLength_,
                       unsigned engineLanguage_, const unsigned char *codes,
                       std::vector<HyphenPoint> const &points_, unsigned codeOffset_,
                       LM_UniString const *text_, bool cutUtf16_, unsigned wordStart_)
    : owner(owner_), hyphenator(hyphenator_), nativeText(ownText), pointCount(0),
      nativeLength(nativeLength_), engineLanguage(engineLanguage_), cutUtf16(false),
      codeOffset(codeOffset_), wordInText(false), wordStart(0) {
    std::size_t n = 0;
    while (nativeText_ && n + 1 < sizeof ownText && nativeText_[n]) {
        ownText[n] = nativeText_[n];
        ++n;
    }
    ownText[n] = 0;
    if (text_)
        TakeText(*text_, cutUtf16_, !cutUtf16_, wordStart_);
    TakePoints(codes, points_);
}

void HyphenWord::TakePoints(const unsigned char *codes, std::vector<HyphenPoint> const &points_) {
    // The service's codes start at the offset inside the word; an offset past the word's end
    // leaves nothing of them in the word, and points built on them would cut past it.
    if (codeOffset > nativeLength)
        return;
    if (!points_.empty()) {
        TakeList(points);
        points.reserve(points_.size());
        for (const HyphenPoint &p : points_)
            points.emplace_back(p.kind, p.position, p.value, p.flag);
    }
    pointCount = static_cast<unsigned>(points.size());
    // Only the codes a cut can reach are kept.
    const std::size_t end =
        static_cast<std::size_t>(std::min<unsigned long long>(nativeLength, kCodes));
    if (codes && codeOffset < end)
        std::copy(codes, codes + (end - codeOffset), hyphenCodes.begin() + codeOffset);
}

void HyphenWord::TakeText(LM_UniString const &text_, bool cutUtf16_, bool inText,
                          unsigned wordStart_) {
    if (!text)
        text.emplace(text_);
    cutUtf16 = cutUtf16_;
    // A word that does not lie inside the text is cut as a word of its own.
    wordInText = inText && wordStart_ + nativeLength <= text->length();
    wordStart = wordInText ? wordStart_ : 0;
}

HyphenWord::~HyphenWord() { KeepList(points); }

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
    const unsigned long n = text ? text->length() : 0;
    if (n == 0 || position < 0 || static_cast<unsigned long>(position) >= n)
        return false;
    const unsigned long head = static_cast<unsigned long>(position) + 1;
    prefix = LM_UniString(text->c_str(), head);
    // A zero length would make the string count up to the first zero unit instead.
    if (head == n)
        suffix.SetToEmptyString();
    else
        suffix = LM_UniString(text->c_str() + head, n - head);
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
    const unsigned language = engineLanguage;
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
            prefix = LM_UniString(text->c_str(), wordStart) + prefix;
        if (after < text->length())
            suffix = suffix + LM_UniString(text->c_str() + after, text->length() - after);
    }
    return true;
}

} // namespace quorlex
