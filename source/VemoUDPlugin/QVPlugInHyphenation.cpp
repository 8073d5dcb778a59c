/*
 * Answers hyphenation requests from words that users stored with marks in them, without any
 * patterns of its own. GetHyphenationPoints and CutWord run their work through ResultOf, in
 * FindPoints and Cut. FindPoints asks the engines of the added dictionaries in turn and has
 * PointsOfMarkedWord translate the first marked form it gets. Cut works from its arguments alone,
 * so it does not depend on an earlier search.
 */
#include "VemoUDPlugin/QVPlugInHyphenation.h"

#include "VemoUDPlugin/EngineText.h"
#include "VemoUDPlugin/EnumHyphenationPoint.h"
#include "VemoUDPlugin/ResultOf.h"

#include <utility>

namespace QVUDPlugin {

QVPlugInHyphenation::QVPlugInHyphenation(QVPlugInProvider *provider_)
    : UserDictionaryClient(kDictUseMainAndUser), provider(provider_) {}

HRESULT QVPlugInHyphenation::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IQVPHyphenation, out);
}

HRESULT QVPlugInHyphenation::InitHyphenation(const char *) { return S_OK; }

std::vector<QVHyphenationPoint> QVPlugInHyphenation::PointsOfMarkedWord(const std::string &marked) {
    std::vector<QVHyphenationPoint> points;
    std::size_t units = 0;
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (!VemoUDEngine::isHyphenMark(marked[i]))
            continue;
        // units runs on over the whole word and leaves the marks out, so positions refer to the
        // word as the host wrote it. For "ab", the first mark value, "cd", it is 2 at the mark,
        // which gives position 1 and kind 0. A second mark right behind adds an empty segment and
        // yields the same position again.
        units += UTF16Length(marked.data() + segmentStart, i - segmentStart);
        segmentStart = i + 1;
        const std::uint32_t position =
            units > 0 ? static_cast<std::uint32_t>(units - 1) : kQVPPositionBeforeFirstUnit;
        const auto kind = static_cast<std::uint16_t>(marked[i] - VemoUDEngine::kFirstHyphenMark);
        points.push_back(QVHyphenationPoint{position, kind, 0});
    }
    return points;
}

HRESULT QVPlugInHyphenation::GetHyphenationPoints(const UniChar *word, unsigned length,
                                                  IEnumHyphenationPoint **out) {
    return ResultOf([&] { return FindPoints(word, length, out); });
}

HRESULT QVPlugInHyphenation::FindPoints(const UniChar *word, unsigned length,
                                        IEnumHyphenationPoint **out) {
    // 63 units pass and 64 fail, before *out is written.
    if (length > kMaxWordLength)
        return E_FAIL;
    std::vector<QVHyphenationPoint> points;
    const std::string text = EngineText(word);
    if (!text.empty() && dictionaries.UsesUserDictionaries()) {
        // The order of the added list decides: a dictionary without an engine or without a marked
        // form is passed over, and the first marked form ends the search. If none has one, the
        // enumerator is empty and the result still S_OK.
        for (IQVPUserDictionary *dictionary : dictionaries.Added()) {
            const VemoUDEngine *engine = UserDictionaryLists::EngineOf(dictionary);
            const char *marked = engine ? engine->hyphenate(text.c_str()) : nullptr;
            if (marked) {
                points = PointsOfMarkedWord(marked);
                break;
            }
        }
    }
    // Handed out without a reference; the host destroys it after the last Next.
    *out = new EnumHyphenationPoint(std::move(points));
    return S_OK;
}

HRESULT QVPlugInHyphenation::CutWord(const UniChar *word, unsigned length,
                                     QVHyphenationPoint *point, UniChar **prefix,
                                     UniChar **suffix) {
    return ResultOf([&] { return Cut(word, length, point, prefix, suffix); });
}

HRESULT QVPlugInHyphenation::Cut(const UniChar *word, unsigned length, QVHyphenationPoint *point,
                                 UniChar **prefix, UniChar **suffix) {
    if (length > kMaxWordLength || !word || !point || point->position >= length || !prefix ||
        !suffix)
        return E_FAIL;
    // The check above keeps position below length, so split is at most length; at the last unit
    // the suffix is empty.
    const std::size_t split = point->position + 1;
    OwnedPlugInString head(SysAllocStringLen(word, split));
    OwnedPlugInString tail(SysAllocStringLen(word + split, length - split));
    // Both made: they pass to the caller.
    *prefix = head.release();
    *suffix = tail.release();
    return S_OK;
}

} // namespace QVUDPlugin
