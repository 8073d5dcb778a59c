#pragma once
// MerDictionaryBase: the owner of one engine dictionary handle (a lexicon file, a word cache
// or a word store). File wrappers open their handle on first use under the object's own lock
// and turn an engine open status into an LM_exception; a failed open leaves the object closed,
// so a later use tries again.
//
// Concurrency: GetHandle may be called from any thread; the first open happens once and every
// caller receives the same handle. Searching a handle whose lookups change engine state needs
// its search lock (NeedsSearchLock), which MerSearchLock takes for a service.

#include "FileURL.h"

#include <boost/thread/mutex.hpp>

namespace quorlex {

class MerDictionaryBase {
public:
    MerDictionaryBase();
    explicit MerDictionaryBase(const FileURL &path);
    // Does not close the handle: each derived class closes its own.
    virtual ~MerDictionaryBase();

    MerDictionaryBase(const MerDictionaryBase &) = delete;
    MerDictionaryBase &operator=(const MerDictionaryBase &) = delete;

    // The engine handle, opened on the first call.
    virtual void *GetHandle() = 0;

    // True when engine searches through this handle keep lookup state in it, so that two
    // threads searching it at once must take turns. Objects owned by one thread say false.
    virtual bool NeedsSearchLock() const { return false; }
    // Held around every engine search that reaches the handle (see MerSearchLock).
    boost::mutex &SearchLock() { return searchLock; }

    const FileURL &GetPath() const { return path; }

protected:
    FileURL path;
    boost::mutex openLock; // guards handle while it is being opened
    void *handle;

private:
    boost::mutex searchLock; // serialises searches of the handle between threads
};

} // namespace quorlex
