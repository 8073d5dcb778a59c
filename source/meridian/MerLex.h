#pragma once
// MerLex: a main lexicon file (.lex), read through a page cache of its own, with the phonetic
// data its words are sorted by. Opened on first use.
//
// Concurrency: GetHandle from any thread; the opened lexicon is read-only, so any threads may
// search it at once.

#include "meridian/MerDictionaryBase.h"
#include "meridian/MerPageCache.h"

#include <boost/shared_ptr.hpp>

namespace quorlex {

class MeridianPhoneticData;

class MerLex : public MerDictionaryBase {
public:
    // The phonetic data is borrowed and must outlive the lexicon.
    MerLex(const FileURL &path, MeridianPhoneticData *phonetic);
    // The lexicon shares the ownership of its phonetic data: a lexicon that several threads
    // use keeps data that no thread's end can take away.
    MerLex(const FileURL &path, const boost::shared_ptr<MeridianPhoneticData> &phonetic);
    ~MerLex() override;

    // LM_exception(MerStatusToErrorCode(status), "MerLex: path: the engine's text") when the
    // file cannot be opened.
    void *GetHandle() override;

    MeridianPhoneticData *GetPhoneticData() const { return phonetic; }

private:
    MerPageCache pageCache;
    boost::shared_ptr<MeridianPhoneticData> phoneticOwner;
    MeridianPhoneticData *phonetic;
};

} // namespace quorlex
