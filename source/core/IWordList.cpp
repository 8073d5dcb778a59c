#include "IWordList.h"

#include <ostream>

namespace quorlex {

IWordList::IWordList() = default;

IWordList::~IWordList() = default;

std::ostream &operator<<(std::ostream &out, IWordList const *list) {
    // Reading a list may refresh it, which the interface's iteration is not const for.
    IWordList *words = const_cast<IWordList *>(list);
    for (auto word = words->Begin(); word != words->End(); ++word)
        out << *word << std::endl;
    return out;
}

} // namespace quorlex
