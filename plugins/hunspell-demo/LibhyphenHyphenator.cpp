/*
 * Finds the places where a word may be broken by running libhyphen over its UTF-8 form, and splits
 * words at such places. InitHyphenation has to succeed first, because GetHyphenationPoints fails
 * while patterns is null. GetHyphenationPoints turns libhyphen's marks, which count bytes, into
 * positions that count UTF-16 units and hands them out in an enumerator. CutWord takes one such
 * record back and needs neither the patterns nor any other state.
 */
#include "LibhyphenHyphenator.h"

#include "DemoProvider.h"
#include "DemoText.h"
#include "plugin-api/PlugInEnumerator.h"

#include <hyphen.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace hunspell_demo {

namespace {

// Longer words are not hyphenated.
constexpr unsigned kLongestWord = 100;

typedef PlugInEnumerator<IEnumHyphenationPoint, QVHyphenationPoint> PointList;

// Frees what libhyphen allocates for non-standard breaks.
void FreeReplacements(char **rep, int *pos, int *cut, int size) {
    // The array stays null when no break changes the spelling, so it is checked before its entries
    // are read; free itself accepts null.
    if (rep) {
        for (int i = 0; i < size; ++i)
            std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
}

} // namespace

LibhyphenHyphenator::LibhyphenHyphenator(DemoProvider *provider_) : provider(provider_) {}

LibhyphenHyphenator::~LibhyphenHyphenator() = default;

void LibhyphenHyphenator::PatternsFree::operator()(HyphenDict *loaded) const {
    hnj_hyphen_free(loaded);
}

HRESULT LibhyphenHyphenator::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IQVPHyphenation, out);
}

// A locale without data or without a pattern file returns before patterns is touched. A file that
// fails to load leaves patterns null.
HRESULT LibhyphenHyphenator::InitHyphenation(const char *locale) {
    std::string name;
    if (!DataLocale(locale, name))
        return E_FAIL;
    const std::string file = HyphenationPatternFile(name);
    if (!FileExists(file))
        return E_FAIL;
    patterns.reset(hnj_hyphen_load(file.c_str()));
    return patterns ? S_OK : E_FAIL;
}

HRESULT LibhyphenHyphenator::GetHyphenationPoints(const UniChar *word, unsigned length,
                                                  IEnumHyphenationPoint **out) {
    if (!patterns || !word || !out)
        return E_FAIL;
    std::vector<QVHyphenationPoint> points;
    std::string text;
    // A word that is too long, empty or not convertible is no error: the host gets S_OK and an
    // enumerator without points.
    if (length <= kLongestWord && ToUtf8(word, length, text) && !text.empty()) {
        // The patterns are written in lower case.
        std::string lower = text;
        // Only ASCII letters change, one byte for one byte, so positions found in the lowered copy
        // also hold for the host's word.
        for (char &c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        const int size = static_cast<int>(lower.size());
        // libhyphen needs five bytes more than the word in this buffer.
        std::vector<char> hyphens(lower.size() + 5, 0);
        char **rep = nullptr;
        int *pos = nullptr;
        int *cut = nullptr;
        const int leftMin = patterns->lhmin > 0 ? patterns->lhmin : 2;
        const int rightMin = patterns->rhmin > 0 ? patterns->rhmin : 2;
        if (hnj_hyphen_hyphenate3(patterns.get(), lower.c_str(), size, hyphens.data(), nullptr,
                                  &rep, &pos, &cut, leftMin, rightMin, leftMin, rightMin) == 0) {
            // An odd value after a byte marks a break after it; breaks stand at letter ends.
            for (int i = 0; i + 1 < size; ++i) {
                // With "über" a mark at byte 2, the "b", covers three bytes but two units, so the
                // position is 1. The loop stops before the last byte, as a break there would leave
                // nothing to carry over.
                if (hyphens[i] & 1) {
                    const std::size_t units = Utf16Length(lower, std::size_t(i) + 1);
                    points.push_back({static_cast<std::uint32_t>(units - 1), 0, 0});
                }
            }
        }
        FreeReplacements(rep, pos, cut, size);
    }
    try {
        *out = new PointList(std::move(points));
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT LibhyphenHyphenator::CutWord(const UniChar *word, unsigned length,
                                     QVHyphenationPoint *point, UniChar **prefix,
                                     UniChar **suffix) {
    // Position 1 in a word of four units gives two units and two units; the last position, 3,
    // gives an empty suffix.
    if (!word || !point || !prefix || !suffix || point->position >= length)
        return E_FAIL;
    const std::size_t cut = std::size_t(point->position) + 1;
    try {
        OwnedPlugInString head(SysAllocStringLen(word, cut));
        OwnedPlugInString tail(SysAllocStringLen(word + cut, length - cut));
        // Both made: they pass to the host.
        *prefix = head.release();
        *suffix = tail.release();
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT LibhyphenHyphenator::ReInitialiseSearchPath(IQVPUserDictionary **, unsigned,
                                                    IQVPUserDictionary **, unsigned) {
    return S_OK;
}

HRESULT LibhyphenHyphenator::SetDictionaryUsage(LM_DictUseType) { return S_OK; }

} // namespace hunspell_demo
