/*
 * Opens a TRI lexicon over its FCA companion and keeps both handles for the life of the object.
 * The FCA handle is passed into the TRI open, so it is opened first and closed last.
 */
#include "meridian/MerHsp.h"

#include "core/UniCharPath.h"
#include "engine/wordlists/fca.h"
#include "engine/wordlists/tri.h"
#include "meridian/MerStatus.h"

#include <memory>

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
    return OpenOnce([this] {
        std::uint32_t status = MER_OK;
        const UniCharPath unicodeFca(fcaPath);
        mer_fca *opened = mer_u_fcaopen(unicodeFca.get(), 0, &status);
        // Closed again when the TRI lexicon cannot be opened over it.
        std::unique_ptr<mer_fca, void (*)(mer_fca *)> fca(
            MerCheckOpen(opened, status, mer_fcaclose, "MerHsp:fca", fcaPath), mer_fcaclose);
        const UniCharPath unicodeHsp(path);
        mer_hsp *hsp =
            mer_u_hspopen(unicodeHsp.get(), 0, pageCache.get(), fca.get(), mer_fca_lookup, &status);
        mer_hsp *checked = MerCheckOpen(hsp, status, mer_hspclose, "MerHsp", path);
        // Ownership passes to the member only after the TRI open has been checked; released
        // earlier, a throw would leave fcaHandle set, and the next attempt would overwrite it
        // without closing it.
        fcaHandle = fca.release();
        return checked;
    });
}

} // namespace quorlex
