// The alignment automaton of the FCA lookup, as data. Rows are states 0-12; columns are the
// inputs (a, b) = (character matches the word at p, character matches the word at p + 1) in
// the order (0,0), (0,1), (1,0), (1,1).
#include "engine/wordlists/fca.h"

namespace quorlex {

namespace {
constexpr mer_fca_step R = {MER_FCA_REJECT, 0, true};
} // namespace

const mer_fca_step mer_fca_automaton[MER_FCA_STATES][4] = {
    /* 0 */ {{1, 0, true}, {3, 0, true}, {0, 1, true}, {0, 1, true}},
    /* 1 */ {R, {9, 2, true}, {10, 1, true}, {2, 1, true}},
    /* 2 */ {R, {9, 2, true}, {10, 1, true}, {2, 1, true}},
    /* 3 */ {{11, 2, false}, {4, 1, false}, {6, 1, false}, R},
    /* 4 */ {R, R, {9, 1, true}, {5, 1, true}},
    /* 5 */ {R, {11, 2, true}, {9, 1, true}, {5, 1, true}},
    /* 6 */ {{8, 0, true}, {7, 1, true}, R, R},
    /* 7 */ {R, {11, 2, true}, {12, 1, true}, {7, 1, true}},
    /* 8 */ {R, {12, 2, true}, {10, 1, true}, {8, 1, true}},
    /* 9 */ {R, R, {9, 1, true}, {9, 1, true}},
    /* 10 */ {R, R, {10, 1, true}, {10, 1, true}},
    /* 11 */ {R, R, {11, 1, true}, {11, 1, true}},
    /* 12 */ {R, R, {12, 1, true}, {12, 1, true}},
};

// Class of a word that ends in the state, -1 when the state does not accept.
const signed char mer_fca_accept_class[MER_FCA_STATES] = {1,  -1, 4, 5, -1, -1, -1,
                                                          -1, -1, 3, 4, 5,  2};

const unsigned char mer_fca_class_weight[7] = {0, 128, 216, 230, 242, 248, 255};

} // namespace quorlex
