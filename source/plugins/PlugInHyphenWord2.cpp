/*
 * Holds a word with copies of its break points and cuts it at one of them. CutWord wraps Cut so
 * that only library exceptions leave; Cut splits flagged points itself and passes the others to
 * the shared hyphenator. Iterators point into the object's own vector and are invalid after
 * Release.
 */
#include "plugins/PlugInHyphenWord2.h"

#include "core/LetOnlyLMExceptions.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInText.h"

namespace quorlex {

PlugInHyphenWord2::PlugInHyphenWord2(LM_UniString const &word_,
                                     boost::intrusive_ptr<IQVPHyphenation> const &hyphenator_,
                                     std::vector<HyphenPoint> const &servicePoints)
    : hyphenator(hyphenator_), word(word_) {
    points.reserve(servicePoints.size());
    for (const HyphenPoint &p : servicePoints)
        points.emplace_back(p.kind, p.position, p.value, p.flag);
}

PlugInHyphenWord2::~PlugInHyphenWord2() = default;

IHyphenWord::iterator PlugInHyphenWord2::begin() const { return points.begin(); }

IHyphenWord::iterator PlugInHyphenWord2::end() const { return points.end(); }

unsigned PlugInHyphenWord2::GetPointCount() const { return static_cast<unsigned>(points.size()); }

void PlugInHyphenWord2::Release() { delete this; }

bool PlugInHyphenWord2::CutWord(iterator point, LM_UniString &prefix, LM_UniString &suffix) {
    // A host calls this directly on the word it was given.
    return LetOnlyLMExceptions([&] { return Cut(point, prefix, suffix); });
}

bool PlugInHyphenWord2::Cut(iterator point, LM_UniString &prefix, LM_UniString &suffix) {
    if (point == points.end())
        return false;
    const unsigned long length = word.length();
    if (point->flag) {
        // The position is the index of the last unit before the break: in a word of 6 units,
        // position 2 gives cut 3 and two halves of 3, while position 5 gives cut 6, so the whole
        // word becomes the prefix.
        const unsigned long cut = static_cast<unsigned long>(point->position) + 1;
        if (cut >= length) {
            prefix = word;
            suffix = LM_UniString();
        } else {
            prefix = LM_UniString(word.c_str(), cut);
            suffix = LM_UniString(word.c_str() + cut, length - cut);
        }
        return true;
    }
    QVHyphenationPoint forPlugIn{static_cast<std::uint32_t>(point->position),
                                 static_cast<std::uint16_t>(point->kind),
                                 static_cast<std::uint16_t>(point->value)};
    UniChar *before = nullptr;
    UniChar *after = nullptr;
    // Only a negative result is a refusal; S_FALSE goes on to the strings.
    if (CallPlugIn(kPlugInCutWord, [&] {
            return hyphenator->CutWord(word.c_str(), static_cast<unsigned>(length), &forPlugIn,
                                       &before, &after);
        }) < 0)
        return false;
    // The two strings pass to the library.
    const OwnedPlugInString beforeText(before);
    // Both strings have their owner before either is converted, so an exception from a conversion
    // leaves neither without one.
    const OwnedPlugInString afterText(after);
    prefix = TextOfPlugInString(beforeText.get());
    suffix = TextOfPlugInString(afterText.get());
    return true;
}

} // namespace quorlex
