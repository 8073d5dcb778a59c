#include "IWordList.h"

namespace quorlex {

IWordList::IWordList() = default;

IWordList::~IWordList() = default;

} // namespace quorlex
