/*
 * Defines the action texts and the two ways to build a change, from raw pointers or from string
 * values.
 */
#include "userdict/SharedDictionaryChange.h"

namespace quorlex {

const char *const kChangeAddWord = "addword";
const char *const kChangeRemoveWord = "removeword";
const char *const kChangeClear = "clear";
const char *const kChangeReload = "reload";

// A null action or word becomes an empty string.
SharedDictionaryChange::SharedDictionaryChange(const char *action_, const unsigned short *word_)
    : action(action_ ? action_ : ""), word(word_ ? LM_UniString(word_) : LM_UniString()) {}

SharedDictionaryChange::SharedDictionaryChange(const std::string &action_,
                                               const LM_UniString &word_)
    : action(action_), word(word_) {}

} // namespace quorlex
