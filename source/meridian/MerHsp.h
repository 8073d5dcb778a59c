#pragma once
// MerHsp: a TRI lexicon (.hsp) with its companion FCA lexicon (.fca), which gives its
// corrections; both are opened on first use, the FCA first.
//
// Concurrency: GetHandle from any thread; the engine's TRI lookups take the handle's own lock,
// so any threads may search it at once.

#include "meridian/MerDictionaryBase.h"
#include "meridian/MerPageCache.h"

namespace quorlex {

class MerHsp : public MerDictionaryBase {
public:
    MerHsp(const FileURL &hspPath, const FileURL &fcaPath);
    ~MerHsp() override;

    // LM_exception(MerStatusToErrorCode(status), "MerHsp:fca: path: the engine's text") when
    // the FCA lexicon cannot be opened, "MerHsp: path: ..." when the TRI lexicon cannot (the
    // FCA handle is closed again).
    void *GetHandle() override;

    const FileURL &GetFcaPath() const { return fcaPath; }

private:
    void *fcaHandle;
    MerPageCache pageCache;
    FileURL fcaPath;
};

} // namespace quorlex
