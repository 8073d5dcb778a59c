#include "meridian/MerHsp.h"

#include "LM_exception.h"
#include "engine/wordlists/fca.h"
#include "engine/wordlists/tri.h"
#include "meridian/MerStatus.h"
#include "meridian/MerUniCharPath.h"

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
        const MerUniCharPath unicodeFca(fcaPath);
        fca = mer_u_fcaopen(unicodeFca.get(), 0, &status);
    }
    if (status != 0 || !fca) {
        if (fca)
            mer_fcaclose(fca);
        throw LM_exception(MerStatusToErrorCode(status ? status : 1), "MerHsp:fca");
    }
    fcaHandle = fca;
    mer_hsp *hsp = nullptr;
    {
        const MerUniCharPath unicodeHsp(path);
        hsp = mer_u_hspopen(unicodeHsp.get(), 0, pageCache.get(), fca, mer_fca_lookup, &status);
    }
    if (status != 0 || !hsp) {
        if (hsp)
            mer_hspclose(hsp);
        mer_fcaclose(fca);
        fcaHandle = nullptr;
        throw LM_exception(MerStatusToErrorCode(status ? status : 1), "MerHsp");
    }
    handle = hsp;
    return handle;
}

} // namespace quorlex
