/*
 * Opens a core lexicon when its handle is first asked for and closes it on destruction. A failed
 * open throws inside the lambda, before OpenOnce assigns handle, so the destructor then finds
 * nothing to close.
 */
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
    return OpenOnce([this] {
        std::uint32_t status = MER_OK;
        const UniCharPath unicodePath(path);
        mer_corelex *opened = mer_u_corelexopen(unicodePath.get(), 0, &status);
        return MerCheckOpen(opened, status, mer_corelexclose, "MerCoreLex", path);
    });
}

} // namespace quorlex
