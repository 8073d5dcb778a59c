/*
 * Builds a word list that behaves as its base class, UserDictionary, except that Deactivate does
 * nothing and the list stays active.
 */
#include "userdict/NoExcludeUserDictionay.h"

namespace quorlex {

NoExcludeUserDictionay::NoExcludeUserDictionay(IDictionarySet *owner, const FileURL &file,
                                               bool readOnly)
    : UserDictionary(owner, file, readOnly) {}

NoExcludeUserDictionay::~NoExcludeUserDictionay() = default;

void NoExcludeUserDictionay::Deactivate() {}

} // namespace quorlex
