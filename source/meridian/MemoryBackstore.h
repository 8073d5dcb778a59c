#pragma once
// MemoryBackstore: words kept in an engine word cache in memory, for the excluded words of a
// user dictionary's engine-side copy and for both lists of a temporary user dictionary's copy.
// The cache starts at 5,120 bytes and grows by 2,048 bytes only when an add does not fit.
//
// Concurrency: belongs to one thread's copy; nothing locks.

#include "meridian/MerBackstore.h"

#include <boost/shared_ptr.hpp>

namespace quorlex {

class MerWordCache;

class MemoryBackstore : public MerBackstore {
public:
    // LM_exception(kErrorOutOfMemory, "MerWordCache") when no cache can be made.
    MemoryBackstore(std::uint32_t engineLanguage, bool readOnly);
    ~MemoryBackstore() override;

    LM_UniString First() override;
    bool AtEnd() override;
    LM_UniString Next() override;
    // LM_exception(kErrorWordTooLong, "The word length exceed MAX_WORD") for more than 63 units,
    // (kErrorWrongFileType, "Unable to add to CACHE") when the cache is full after one growth step.
    unsigned AddWord(const LM_UniString &word) override;
    unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                 std::set<LM_UniString> &out) override;
    void GetWords(std::set<LM_UniString> &out) override;
    unsigned RemoveWord(const LM_UniString &word) override;
    // False: there is no file.
    bool DeleteFile() override;

    void *GetHandle() override;
    void SetGrowthStep(std::uint32_t bytes);

private:
    boost::shared_ptr<MerWordCache> cache;
    bool hasCurrent;
};

} // namespace quorlex
