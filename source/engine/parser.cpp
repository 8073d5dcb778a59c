/*
 * Moves a parser state between its new and end phases and keeps the sentence-start flag with them:
 * a fresh state and a new text both raise the flag, and clearing the sentence lowers it without
 * touching the phase.
 */
#include "engine/parser.h"

#include <cstring>

namespace quorlex {

void mer_parser_init(uint32_t language, mer_parser *state) {
    std::memset(state, 0, sizeof *state);
    state->language = language;
    state->phase = MER_PHASE_NEW;
    state->sentence_start = 1;
    state->long_word_limit = 10;
}
uint32_t mer_parser_parse(const char *, mer_parser *) { return 0; }
void mer_parser_newtext(mer_parser *state) {
    state->phase = MER_PHASE_NEW;
    state->sentence_start = 1;
}
void mer_parser_endtext(mer_parser *state) { state->phase = MER_PHASE_END; }
void mer_parser_clearsentence(mer_parser *state) { state->sentence_start = 0; }
uint32_t mer_parser_setoption(uint64_t, const char *, mer_parser *) { return 0; }
void mer_parser_clearoption(uint64_t, mer_parser *) {}

} // namespace quorlex
