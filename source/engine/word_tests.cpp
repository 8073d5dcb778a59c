/*
 * Answers 0 to both word tests and null for every language's checker.
 */
#include "engine/word_tests.h"

namespace quorlex {

int mer_is_roman(const char *, uint32_t) { return 0; }
int mer_number_suffix_ok(const char *, uint32_t) { return 0; }
mer_letter_checker mer_lang_letter_check(uint32_t) { return nullptr; }

} // namespace quorlex
