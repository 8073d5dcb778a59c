/*
 * Rewrites a word's pair separator and marks from word-list units to the engine's clam units,
 * working on a copy.
 */
#include "meridian/MerUnitTranslation.h"

#include "engine/wordlists/clam.h"

#include <vector>

namespace quorlex {

LM_UniString MerTranslateToEngineUnits(const LM_UniString &word) {
    std::vector<unsigned short> units(word.c_str(), word.c_str() + word.length());
    bool changed = false;
    for (unsigned short &unit : units) {
        if (unit == kWordListPairSeparator) {
            unit = MER_CLAM_PAIR;
            changed = true;
        } else if (unit >= kWordListFirstMark && unit <= kWordListLastMark) {
            // The mark keeps its offset in the range: kWordListFirstMark + 2 becomes
            // MER_CLAM_MARK_FIRST + 2.
            unit = static_cast<unsigned short>(unit - kWordListFirstMark + MER_CLAM_MARK_FIRST);
            changed = true;
        }
    }
    if (!changed)
        return word;
    return LM_UniString(units.data(), units.size());
}

} // namespace quorlex
