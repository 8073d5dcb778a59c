// Fixed tables of the language rules of hyphenation, as data.

#include "engine/hyphenation/hyph_rules.h"

namespace quorlex {

const char *const mer_hyph_fragments_fr[] = {"con", "cons", "cul", "culs", "chi", "chie", nullptr};
const char *const mer_hyph_fragments_pt[] = {"cu", nullptr};

const char mer_hyph_le_consonants[] = "bcdfgkpstz";
const char *const mer_hyph_le_endings[] = {"le", "les", "led", nullptr};

const char mer_hyph_hu_digraphs[][2] = {{'c', 's'}, {'z', 's'}, {'g', 'y'}, {'l', 'y'},
                                        {'n', 'y'}, {'t', 'y'}, {'s', 'z'}, {'d', 'z'}};
const size_t mer_hyph_hu_digraph_count = sizeof mer_hyph_hu_digraphs / sizeof *mer_hyph_hu_digraphs;

// u, a, e, i and o with a diaeresis.
const unsigned char mer_hyph_nl_diaereses[] = {129, 132, 137, 139, 148};
const size_t mer_hyph_nl_diaeresis_count = sizeof mer_hyph_nl_diaereses;

const unsigned char mer_hyph_nl_tje_marks[10] = {0, 0, 0, 0x54, 0x64, 0, 164, 180, 196, 212};

} // namespace quorlex
