/*
 * Owns one phonetic table of the engine, opened from a file in the constructor and freed in the
 * destructor; MerCheckOpen judges the result before the path is recorded.
 */
#include "meridian/MeridianPhoneticData.h"

#include "core/UniCharPath.h"
#include "engine/base/languages.h"
#include "engine/lexicon/phonetic.h"
#include "meridian/MerStatus.h"

namespace quorlex {

MeridianPhoneticData::MeridianPhoneticData(const FileURL &file) : data(nullptr) {
    std::uint32_t status = 0;
    mer_phon *loaded = nullptr;
    {
        const UniCharPath unicodePath(file);
        loaded = mer_u_phon_alloc(unicodePath.get(), 0, &status);
    }
    data = MerCheckOpen(loaded, status, mer_phon_free, "phon", file);
    path = file;
}

MeridianPhoneticData::~MeridianPhoneticData() { mer_phon_free(data); }

std::uint32_t MeridianPhoneticData::GetLanguage() const {
    // English stands in when no table is held.
    return data ? data->language : static_cast<std::uint32_t>(MER_ENGLISH);
}

} // namespace quorlex
