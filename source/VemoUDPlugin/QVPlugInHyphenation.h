#pragma once
// The plug-in's hyphenator: break points come from words stored with hyphenation marks in the
// added user-dictionary objects the host hands it. Used by one thread at a time; CutWord keeps
// no state.

#include "VemoUDPlugin/UserDictionaryLists.h"

#include <string>
#include <vector>

namespace QVUDPlugin {

class QVPlugInProvider;

class QVPlugInHyphenation : public UserDictionaryClient<IQVPHyphenation> {
public:
    // Words up to this many UTF-16 units are hyphenated.
    static constexpr unsigned kMaxWordLength = 63;

    // Starts with usage 2; the excluded lists are kept but never consulted.
    explicit QVPlugInHyphenation(QVPlugInProvider *provider);

    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // Accepts any locale and keeps nothing.
    HRESULT InitHyphenation(const char *locale) override;
    // The marks of the first added list holding the word with marks; E_FAIL for a word longer
    // than kMaxWordLength units.
    HRESULT GetHyphenationPoints(const UniChar *word, unsigned length,
                                 IEnumHyphenationPoint **out) override;
    // A plain split after the point's unit; E_FAIL unless the word is at most kMaxWordLength
    // units and the point lies inside it.
    HRESULT CutWord(const UniChar *word, unsigned length, QVHyphenationPoint *point,
                    UniChar **prefix, UniChar **suffix) override;

    // The break points of a marked word: after the units before each mark, of kind mark - 2,
    // kQVPPositionBeforeFirstUnit for a mark in front of the first unit.
    static std::vector<QVHyphenationPoint> PointsOfMarkedWord(const std::string &marked);

private:
    // The operations inside the guard that lets no exception out (E_OUTOFMEMORY when memory
    // runs out).
    HRESULT FindPoints(const UniChar *word, unsigned length, IEnumHyphenationPoint **out);
    HRESULT Cut(const UniChar *word, unsigned length, QVHyphenationPoint *point, UniChar **prefix,
                UniChar **suffix);

    // The provider that made the object; kept, never used, not counted.
    [[maybe_unused]] QVPlugInProvider *provider;
};

} // namespace QVUDPlugin
