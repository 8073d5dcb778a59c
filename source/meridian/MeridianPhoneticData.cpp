#include "meridian/MeridianPhoneticData.h"

#include "LM_exception.h"
#include "engine/lexicon/phonetic.h"
#include "meridian/MerStatus.h"
#include "meridian/MerUniCharPath.h"

namespace quorlex {

MeridianPhoneticData::MeridianPhoneticData(const FileURL &file) : data(nullptr) {
    std::uint32_t status = 0;
    {
        const MerUniCharPath unicodePath(file);
        data = mer_u_phon_alloc(unicodePath.get(), 0, &status);
    }
    if (status != 0 || !data) {
        mer_phon_free(data);
        data = nullptr;
        throw LM_exception(MerStatusToErrorCode(status ? status : 1), "phon");
    }
    path = file;
}

MeridianPhoneticData::~MeridianPhoneticData() { mer_phon_free(data); }

std::uint32_t MeridianPhoneticData::GetLanguage() const { return data ? data->language : 1; }

} // namespace quorlex
