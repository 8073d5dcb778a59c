#pragma once
// Which dictionaries a service consults.

namespace quorlex {

typedef unsigned short LM_DictUseType;

// The provider's own dictionaries (or patterns) only.
constexpr LM_DictUseType kDictUseMainOnly = 0;
// The user dictionaries only: the usage of the "User Dictionary Only" provider's services.
constexpr LM_DictUseType kDictUseUserOnly = 1;
// Both: the usage of every other provider's services.
constexpr LM_DictUseType kDictUseMainAndUser = 2;

} // namespace quorlex
