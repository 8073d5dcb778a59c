#pragma once
// MerCoreLex: a core lexicon file (.clx), opened on first use.
//
// Concurrency: GetHandle from any thread; the loaded tables are only read, so any threads may
// search the handle at once.

#include "meridian/MerDictionaryBase.h"

namespace quorlex {

class MerCoreLex : public MerDictionaryBase {
public:
    explicit MerCoreLex(const FileURL &path);
    ~MerCoreLex() override;

    // LM_exception(MerStatusToErrorCode(status), "MerCoreLex: path: the engine's text") when
    // the file cannot be opened.
    void *GetHandle() override;
};

} // namespace quorlex
