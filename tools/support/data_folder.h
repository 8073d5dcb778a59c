#pragma once
// The engine dictionaries of a data folder, opened for one language, as the tools and the
// benchmarks find them: every regular file of the folder and of its Meridian dictionary folder
// ("Providers/Meridian/11.00") is tried, in name order, as phonetic data, core lexicon,
// hyphenation patterns and main lexicon (a thesaurus, which shares the main lexicon's container,
// is passed over), so the files may have any names. One object belongs to one thread.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/verify/verify.h"

namespace quorlex::tools {

class DataFolder {
public:
    DataFolder() = default;
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;
    ~DataFolder();

    // Opens what the folder holds for the engine language; hyphenation patterns only when
    // asked for.
    void Open(const std::string &folder, std::uint32_t language, bool hyphenation = true);

    // A search path of the core lexicons, then the main lexicons (null without memory); the
    // caller frees it with mer_searchpath_free before this object goes.
    mer_searchpath *SearchPath() const;

    std::vector<mer_phon *> phons;
    std::vector<mer_lex *> lexicons;
    std::vector<mer_corelex *> cores;
    std::vector<mer_hyph *> hyphs;
    mer_cache *cache = nullptr;
};

} // namespace quorlex::tools
