/*
 * Translates words between the two sets of control units by one shared routine, TranslateUnits,
 * which the two public translations call with the roles of source and target exchanged.
 * MerHasOnlyEngineMarks is the test to make beforehand on a word in the engine's units.
 */
#include "stores/MerUnitTranslation.h"

#include "engine/wordlists/clam.h"

#include <vector>

namespace quorlex {

namespace {

// TranslateUnits uses the word list's count of marks in both directions; with unequal counts some
// marks would stay untranslated or land outside the target range.
static_assert(kWordListLastMark - kWordListFirstMark == MER_CLAM_MARK_LAST - MER_CLAM_MARK_FIRST,
              "a word list and the engine have as many hyphen marks");

// Each unit of `word` that is `pair` becomes `toPair`, and each in [firstMark, firstMark + 2]
// moves to the same place from `toFirstMark`.
LM_UniString TranslateUnits(const LM_UniString &word, unsigned short pair, unsigned short firstMark,
                            unsigned short toPair, unsigned short toFirstMark) {
    constexpr unsigned short kMarks = kWordListLastMark - kWordListFirstMark + 1;
    std::vector<unsigned short> units(word.c_str(), word.c_str() + word.length());
    bool changed = false;
    // One pass, each unit replaced at most once: the ranges share the value 4, so a second pass
    // would turn a U+0002 that had become 4 into 6.
    for (unsigned short &unit : units) {
        if (unit == pair) {
            unit = toPair;
            changed = true;
        } else if (unit >= firstMark && unit < firstMark + kMarks) {
            // Keeps the mark's place in its range: towards the engine U+0003 gives 3 - 2 + 4 = 5,
            // and back 5 - 4 + 2 = 3.
            unit = static_cast<unsigned short>(unit - firstMark + toFirstMark);
            changed = true;
        }
    }
    if (!changed)
        return word;
    return LM_UniString(units.data(), units.size());
}

constexpr unsigned short kLastC0Control = 0x001F;
constexpr unsigned short kFirstDeleteOrC1Control = 0x007F;
constexpr unsigned short kLastC1Control = 0x009F;

} // namespace

bool MerIsControlUnit(unsigned short unit) {
    return unit <= kLastC0Control || (unit >= kFirstDeleteOrC1Control && unit <= kLastC1Control);
}

bool MerHasOnlyEngineMarks(const LM_UniString &word) {
    for (unsigned long i = 0; i < word.length(); ++i) {
        const unsigned short unit = word.c_str()[i];
        // Ordinary characters pass at the first test; an empty word passes too.
        if (MerIsControlUnit(unit) && unit != MER_CLAM_PAIR &&
            (unit < MER_CLAM_MARK_FIRST || unit > MER_CLAM_MARK_LAST))
            return false;
    }
    return true;
}

LM_UniString MerTranslateToEngineUnits(const LM_UniString &word) {
    return TranslateUnits(word, kWordListPairSeparator, kWordListFirstMark, MER_CLAM_PAIR,
                          MER_CLAM_MARK_FIRST);
}

LM_UniString MerTranslateToWordListUnits(const LM_UniString &word) {
    return TranslateUnits(word, MER_CLAM_PAIR, MER_CLAM_MARK_FIRST, kWordListPairSeparator,
                          kWordListFirstMark);
}

} // namespace quorlex
