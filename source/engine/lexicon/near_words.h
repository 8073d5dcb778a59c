// The near-word visit of a dictionary: every entry that differs from a word by one letter left
// out, added, changed, or two letters swapped, handed to a callback with its kind of nearness.
// Core lexicons, clams and TRI lexicons offer it; correction receives the words.
// Concurrency: Types only; a visit runs on its caller's thread with the caller's context.
#pragma once

#include <cstdint>

namespace quorlex {

// enter gets (entry text, stored value, nearness kind: one of MER_NEAR_SAME to
// MER_NEAR_SUBSTITUTED_FIRST of engine/text/word_compare.h, context).
typedef void (*mer_near_enter_fn)(const char *text, std::uint32_t value, std::uint32_t kind,
                                  void *context);
// The visit: (word, dictionary handle, enter, context).
typedef void (*mer_near_visit_fn)(const char *word, void *handle, mer_near_enter_fn enter,
                                  void *context);

} // namespace quorlex
