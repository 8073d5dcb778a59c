#include "meridian/MerHsp.h"

#include "core/UniCharPath.h"
#include "engine/wordlists/fca.h"
#include "engine/wordlists/tri.h"
#include "meridian/MerStatus.h"

namespace quorlex {

MerHsp::MerHsp(const FileURL &hspPath, const FileURL &fcaPath)
    : MerDictionaryBase(hspPath), fcaHandle(nullptr), fcaPath(fcaPath) {}

MerHsp::~MerHsp() {
    if (handle)
        mer_hspclose(static_cast<mer_hsp *>(handle));
    if (fcaHandle)
        mer_fcaclose(static_cast<mer_fca *>(fcaHandle));
}

void *MerHsp::GetHandle() {
    boost::mutex::scoped_lock guard(openLock);
    if (handle)
        return handle;
    std::uint32_t status = 0;
    mer_fca *fca = nullptr;
    {
        const UniCharPath unicodeFca(fcaPath);
        fca = mer_u_fcaopen(unicodeFca.get(), 0, &status);
    }
    fcaHandle = MerCheckOpen(fca, status, mer_fcaclose, "MerHsp:fca");
    mer_hsp *hsp = nullptr;
    {
        const UniCharPath unicodeHsp(path);
        hsp = mer_u_hspopen(unicodeHsp.get(), 0, pageCache.get(), fca, mer_fca_lookup, &status);
    }
    try {
        handle = MerCheckOpen(hsp, status, mer_hspclose, "MerHsp");
    } catch (...) {
        mer_fcaclose(fca);
        fcaHandle = nullptr;
        throw;
    }
    return handle;
}

} // namespace quorlex
