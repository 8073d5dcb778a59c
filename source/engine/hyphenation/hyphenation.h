#pragma once
// Pattern hyphenation: the hyphenation handle made from a pattern file, the pattern procedure
// that gives one mark byte per byte of an 8-bit word, the language rules that grade the breaks
// and the split of a word at a chosen mark.
//
// A mark describes a break after the byte of the same index: 0 is no break; the low four bits
// are the break's grade (4 plain, 5 promoted, 6 demoted), the high four bits the spelling
// change that splitting the word there makes (see mer_hyph_split).
// Concurrency: A hyphenation handle is read-only after its open: any threads may hyphenate with it
// at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorlex {

struct mer_hyph;

constexpr uint8_t MER_KIND_HYPHENATION = 5;

// Grades of a mark (low four bits).
constexpr uint8_t MER_HYPH_PLAIN = 4;
constexpr uint8_t MER_HYPH_PROMOTED = 5;
constexpr uint8_t MER_HYPH_DEMOTED = 6;
constexpr uint8_t MER_HYPH_HELD = 7; // only while mer_hyph_rules runs
constexpr uint8_t MER_HYPH_GRADE_MASK = 0x0F;

// Mark bytes a caller must provide to mer_hyphenate, and the size of each part that
// mer_hyph_split writes.
constexpr size_t MER_HYPH_MARKS = 64;
constexpr size_t MER_HYPH_PART = 66;

// Opens a pattern file by its UTF-16 path (NUL-terminated). Null on failure with *status: 1 no
// memory, 2 the file cannot be opened, 3 a short read or a table that breaks the file's size,
// block or order rules, 4 no "HY", 5 a version other than 6 to 8, 6 a language outside 1-39.
mer_hyph *mer_u_hyphopen(const uint16_t *path, uint32_t start_block, uint32_t *status);
// The same by an 8-bit (UTF-8) path.
mer_hyph *mer_hyphopen(const char *path, uint32_t start_block, uint32_t *status);
// The same over a pattern file already in memory (the bytes are copied as needed).
mer_hyph *mer_hyphopen_memory(const uint8_t *data, size_t size, uint32_t start_block,
                              uint32_t *status);
// Frees the handle; null is accepted.
void mer_hyphclose(mer_hyph *handle);

// Fills the first n marks of the word (n its length) and returns how many of marks 0 to n - 2
// are set. A word that is not an ordinary word of the handle's language gives 0 and leaves
// the marks untouched. `marks` holds at least MER_HYPH_MARKS bytes.
// A file with a compound level hyphenates in two steps, as libhyphen hyphenates a file of two
// levels (NEXTLEVEL): the compound level's odd values cut each segment into parts (and each part
// cut so is looked at again as a word of its own, cut where at least two letters stay on either
// side), the breaks of the cuts stand, and the file's own patterns hyphenate each part as a word
// of its own, not closer to a cut than the compound level's recorded minimums allow.
int mer_hyphenate(const char *word, uint8_t *marks, mer_hyph *handle);

// The language adjustments that mer_hyphenate runs over the lower-cased word and its marks.
void mer_hyph_adjust(const char *lower_word, uint8_t *marks, const mer_hyph *handle);

// Grades the marks that mer_hyphenate gave the same word.
void mer_hyph_rules(const char *word, uint8_t *marks, const mer_hyph *handle);

// Splits the word at the chosen mark (a pointer into `marks`): writes both parts (each at
// least MER_HYPH_PART bytes) and returns the mark's spelling-change kind. A pointer outside
// the first 64 marks gives two empty parts and 0.
int mer_hyph_split(const char *word, const uint8_t *marks, const uint8_t *chosen, char *first,
                   char *second);

// Shortest segment of a word that may be hyphenated in the language (3 or 4).
int mer_hyph_min_segment(int language);

// The handle's engine language (without the variant flag) and its variant flag.
int mer_hyph_language(const mer_hyph *handle);
int mer_hyph_variant(const mer_hyph *handle);

// A version-8 pattern file may record the minimum fragment lengths its patterns were written for
// (libhyphen's LEFTHYPHENMIN and RIGHTHYPHENMIN): the second of its four 16-bit header values
// holds the left one in its low byte and the right one in its high byte when the third value is
// one of these marks. With either mark the fourth value is the start, in 1024-byte blocks from
// the file's own start, of a second pattern file inside it that holds the compound level (0 for
// none; see mer_hyphenate).
constexpr uint16_t MER_HYPH_MINIMUMS_MARK = 0x4E4D; // "MN": every entry that matches applies
// "ML": at each symbol of a word only the entry of the longest key that ends there applies (the
// reading libhyphen gives a pattern file whose patterns do not carry the values of the patterns
// inside them); a value symbol of level 0 in an entry moves the positions of the values after
// it MER_HYPH_POSITION_STEP times its position field further, so that long keys can set values
// anywhere.
constexpr uint16_t MER_HYPH_LONGEST_MARK = 0x4C4D;
constexpr int MER_HYPH_POSITION_STEP = 12;
// The recorded minimums (letters before the first break, after the last; 0 for one not given)
// into *left and *right (either may be null); 1 when the file records any. mer_hyphenate gives
// marks as the patterns say; a host that wants the file's minimums beyond what the patterns
// carry drops the marks closer to the word's edges. The compound level's file records the
// least letters of a part next to a compound break.
int mer_hyph_minimums(const mer_hyph *handle, int *left, int *right);

// A handle without patterns, made in memory with the given record table (records of `width`
// data bytes, each with its text) and string list (suffixes as written; they are stored
// reversed and sorted). Lets the language rules run on chosen marks without a file.
struct mer_hyph_record {
    std::vector<uint8_t> data;
    std::string text;
};
mer_hyph *mer_hyph_create(int language, bool variant, uint8_t width,
                          const std::vector<mer_hyph_record> &records,
                          const std::vector<std::string> &suffixes);

} // namespace quorlex
