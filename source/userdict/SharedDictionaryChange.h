#pragma once
// One change of a shared word list, as it is announced to the other processes of the user and
// replayed there: an action and a word.
//
// Concurrency: a plain value.

#include "LM_UniString.h"

#include <string>

namespace quorlex {

// The actions of a change.
extern const char *const kChangeAddWord;    // "addword": a word or pair was added
extern const char *const kChangeRemoveWord; // "removeword": a word was removed
extern const char *const kChangeClear;      // "clear": the list was emptied
extern const char *const kChangeReload;     // "reload": the list changed in bulk; re-read it

struct SharedDictionaryChange {
    SharedDictionaryChange(const char *action, const unsigned short *word);
    SharedDictionaryChange(const std::string &action, const LM_UniString &word);

    std::string action;
    // Empty for "clear" and "reload"; a pair is the misspelling, U+0001 and the correction.
    LM_UniString word;
};

} // namespace quorlex
