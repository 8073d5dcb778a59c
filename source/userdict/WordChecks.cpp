/*
 * Refuses words and pairs before they reach a word list. Both add checks go through the simple
 * tests first, each with its own code, then through CheckEntryWord for separators, the pair mark
 * and text without a UTF-8 form, and last through the scan for control characters.
 * IsWordForSpelling applies the length and control rules to a word already read, answering false
 * instead of throwing.
 */
#include "userdict/WordChecks.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "stores/MerUnitTranslation.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordListEntry.h"

namespace quorlex {

namespace {

bool IsSpace(unsigned short unit) { return unit == 0x0020 || unit == 0x0009; }

bool StartsWithSpace(const LM_UniString &word) { return word.length() > 0 && IsSpace(word[0]); }

bool EndsWithSpace(const LM_UniString &word) {
    // The length test must come first: length() is unsigned, so length() - 1 would wrap round for
    // an empty word.
    return word.length() > 0 && IsSpace(word[static_cast<int>(word.length() - 1)]);
}

void CheckReadOnly(bool readOnly) {
    if (readOnly)
        throw LM_exception(kErrorStoreRefused, kMessageReadOnly);
}

void CheckNoControls(const LM_UniString &word) {
    for (unsigned long i = 0; i < word.length(); ++i)
        if (IsRefusedControl(word.c_str()[i]))
            throw LM_exception(kErrorEmptyString, kMessageSeparatorInWord);
}

} // namespace

bool IsRefusedControl(unsigned short unit) {
    // Since the pair mark passes here, CheckNoControls does not stop it; for added words
    // CheckEntryWord does, called with false.
    if (unit == kWordListPairSeparator || (unit >= kWordListFirstMark && unit <= kWordListLastMark))
        return false;
    return MerIsControlUnit(unit);
}

bool IsWordForSpelling(const LM_UniString &word) {
    unsigned long units = 0;
    for (unsigned long i = 0; i < word.length(); ++i) {
        const unsigned short unit = word.c_str()[i];
        if (IsRefusedControl(unit))
            return false;
        // Leaving the mark out matches CheckWordPairToAdd, which adds up the two parts: 31 units,
        // the mark and 32 units count as 63 and pass. An empty word passes too.
        if (unit != kWordListPairSeparator)
            ++units;
    }
    return units < kWordUnitLimit;
}

void CheckWordToAdd(const LM_UniString &word, bool readOnly) {
    CheckReadOnly(readOnly);
    if (word.length() == 0)
        throw LM_exception(kErrorEmptyString, kMessageEmptyString);
    if (StartsWithSpace(word))
        throw LM_exception(kErrorPrecedingSpace, kMessagePrecedingSpace);
    if (EndsWithSpace(word))
        throw LM_exception(kErrorTrailingSpace, kMessageTrailingSpace);
    // Refuses the lone dot only; ".." and "a." go on to the later checks.
    if (word.length() == 1 && word[0] == '.')
        throw LM_exception(kErrorPrecedingSpace, kMessageDot);
    if (word.length() >= kWordUnitLimit)
        throw LM_exception(kErrorWordTooLong, kMessageWordTooLong);
    // A word may not carry the pair mark: it would turn into a pair when read back.
    CheckEntryWord(word, false);
    CheckNoControls(word);
}

void CheckWordPairToAdd(const LM_UniString &misspelling, const LM_UniString &correction,
                        bool readOnly) {
    CheckReadOnly(readOnly);
    // Comes before the test for empty parts, so 64 units beside an empty part report the length.
    // Parts of 32 and 31 units pass, 32 and 32 do not.
    if (misspelling.length() + correction.length() >= kWordUnitLimit)
        throw LM_exception(kErrorWordTooLong, kMessagePairTooLong);
    if (misspelling.length() == 0 || correction.length() == 0)
        throw LM_exception(kErrorEmptyString, kMessageEmptyString);
    if (StartsWithSpace(misspelling) || StartsWithSpace(correction))
        throw LM_exception(kErrorPrecedingSpace, kMessagePrecedingSpace);
    if (EndsWithSpace(misspelling) || EndsWithSpace(correction))
        throw LM_exception(kErrorTrailingSpace, kMessageTrailingSpace);
    CheckEntryWord(misspelling, false);
    CheckEntryWord(correction, false);
    CheckNoControls(misspelling);
    CheckNoControls(correction);
}

} // namespace quorlex
