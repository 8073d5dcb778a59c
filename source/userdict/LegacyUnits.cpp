#include "userdict/LegacyUnits.h"

#include "engine/wordlists/clam.h"
#include "userdict/WordListEntry.h"

#include <vector>

namespace quorlex {

namespace {

// The first hyphen mark of a user word list; the other two follow it.
constexpr unsigned short kWordListFirstMark = kPairMark + 1;

} // namespace

LM_UniString TranslateLegacyUnits(const LM_UniString &word) {
    std::vector<unsigned short> units(word.c_str(), word.c_str() + word.length());
    bool changed = false;
    for (unsigned short &unit : units) {
        if (unit == MER_CLAM_PAIR) {
            unit = kPairMark;
            changed = true;
        } else if (unit >= MER_CLAM_MARK_FIRST && unit <= MER_CLAM_MARK_LAST) {
            unit = static_cast<unsigned short>(unit - MER_CLAM_MARK_FIRST + kWordListFirstMark);
            changed = true;
        }
    }
    if (!changed)
        return word;
    return LM_UniString(units.data(), units.size());
}

} // namespace quorlex
