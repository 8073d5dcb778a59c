#pragma once
// The entries of a user word-list file and the words they stand for: an entry is the UTF-8 form
// of a word, or of a misspelling, the pair mark U+0001 and its correction. An entry never holds
// a byte that separates entries when a file is read, so every entry written reads back as itself.
//
// Concurrency: plain functions without state; any thread.

#include "LM_UniString.h"

#include <string>

namespace quorlex {

// The unit (and byte) between the misspelling and the correction of a pair entry.
constexpr unsigned short kPairMark = 0x0001;

// The units that end an entry when a file is read (space, tab, line feed, vertical tab, form
// feed, carriage return), and NUL, which no entry can carry through the library's strings.
bool IsEntrySeparator(unsigned short unit);

// The UTF-8 form of the word's units; false when they hold a lone surrogate.
bool WordToEntryText(const LM_UniString &word, std::string &entry);
// The word of a UTF-8 entry; false when the bytes are no well-formed UTF-8 or hold NUL.
bool EntryTextToWord(const std::string &entry, LM_UniString &word);

// Refuses, with LM_exception, a word that no entry could hold faithfully: -205 for an empty
// word or one holding a separator (or the pair mark, unless allowed), -204 for a lone surrogate.
void CheckEntryWord(const LM_UniString &word, bool allowPairMark);

// The entry of a word, refused with LM_exception when it could not be written faithfully:
// -205 for an empty word or one holding a separator, -204 for a lone surrogate.
std::string EncodeEntry(const LM_UniString &word);
// The entry of a pair: both parts as EncodeEntry, neither holding the pair mark (-205).
std::string EncodePairEntry(const LM_UniString &misspelling, const LM_UniString &correction);

} // namespace quorlex
