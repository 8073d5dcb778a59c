#include "meridian/MerCoreLex.h"

#include "LM_exception.h"
#include "engine/lexicon/core_lexicon.h"
#include "meridian/MerStatus.h"
#include "meridian/MerUniCharPath.h"

namespace quorlex {

MerCoreLex::MerCoreLex(const FileURL &path) : MerDictionaryBase(path) {}

MerCoreLex::~MerCoreLex() {
    if (handle)
        mer_corelexclose(static_cast<mer_corelex *>(handle));
}

void *MerCoreLex::GetHandle() {
    boost::mutex::scoped_lock guard(openLock);
    if (handle)
        return handle;
    std::uint32_t status = 0;
    mer_corelex *opened = nullptr;
    {
        const MerUniCharPath unicodePath(path);
        opened = mer_u_corelexopen(unicodePath.get(), 0, &status);
    }
    if (status != 0 || !opened) {
        if (opened)
            mer_corelexclose(opened);
        throw LM_exception(MerStatusToErrorCode(status ? status : 1), "MerCoreLex");
    }
    handle = opened;
    return handle;
}

} // namespace quorlex
