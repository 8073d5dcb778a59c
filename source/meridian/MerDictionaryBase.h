#pragma once
// MerDictionaryBase: the owner of one engine dictionary handle (a lexicon file, a word cache
// or a word store). File wrappers open their handle on first use under the object's own lock
// and turn an engine open status into an LM_exception; a failed open leaves the object closed,
// so a later use tries again.
//
// Concurrency: GetHandle may be called from any thread; the first open happens once and every
// caller receives the same handle. What a lexicon loads is read-only after its open, and the
// engine's word stores lock their own calls, so any threads may search the handles at once.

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

    const FileURL &GetPath() const { return path; }

protected:
    // The handle, which open() makes under openLock on the first call; an open that throws
    // leaves the object closed, so a later call tries again.
    template <class Open> void *OpenOnce(Open open) {
        boost::mutex::scoped_lock guard(openLock);
        if (!handle)
            handle = open();
        return handle;
    }

    FileURL path;
    boost::mutex openLock; // guards handle while it is being opened
    void *handle;
};

} // namespace quorlex
