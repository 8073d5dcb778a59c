// The analysis hooks that a thesaurus installs for its language when it opens.
#include "engine/base/languages.h"
#include "engine/thesaurus/analysis.h"
#include "engine/thesaurus/english.h"

namespace quorlex {

const mer_thes_hooks *mer_thes_language_hooks(std::uint32_t language) {
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_CANADIAN_ENGLISH:
        return &mer_en_hooks;
    default:
        return nullptr;
    }
}

} // namespace quorlex
