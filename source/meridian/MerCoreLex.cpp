#include "meridian/MerCoreLex.h"

#include "core/UniCharPath.h"
#include "engine/lexicon/core_lexicon.h"
#include "meridian/MerStatus.h"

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
        const UniCharPath unicodePath(path);
        opened = mer_u_corelexopen(unicodePath.get(), 0, &status);
    }
    handle = MerCheckOpen(opened, status, mer_corelexclose, "MerCoreLex");
    return handle;
}

} // namespace quorlex
