#pragma once
// What the shared word lists need from the sharing between processes: announcing a change of a
// word-list file to the other processes of the user, holding the file's machine-wide lock while
// it is rewritten or read, and receiving the other processes' announcements. A shared store
// reaches each of these through one function here; tests replace them to watch what a store
// announces and when it locks.
//
// The defaults are the real ones: the change notification (SharedDictionaryCenter.h), the
// file's SharedMutex, and the hub's observer.
//
// Concurrency: the current set may be read and replaced from any thread.

#include "FileURL.h"
#include "userdict/SharedDictionaryChange.h"

#include <cstdint>
#include <functional>

namespace quorlex {

class IStitch;

// The change number of a word-list file, which its lock keeps (SharedMutex.h): for the holder
// of the lock only.
class FileChangeNumber {
public:
    virtual ~FileChangeNumber();
    // The number of the last change written under the lock (0 before the first).
    virtual uint64_t Get() const = 0;
    // Takes the next number for a change about to be written.
    virtual uint64_t TakeNext() = 0;
};

struct SharingSeams {
    // Announces the change of the file under its change number (0: none); throws LM_exception
    // when it cannot.
    std::function<void(const FileURL &, const SharedDictionaryChange &, uint64_t)> postChange;
    // Runs the step while the file's machine-wide lock is held, handing it the file's change
    // number; the lock's failures throw LM_exception and the step then does not run.
    std::function<void(const FileURL &, const std::function<void(FileChangeNumber &)> &)> runLocked;
    // Starts and stops handing other processes' changes to the hub.
    std::function<void(IStitch *)> startReceiving;
    std::function<void(IStitch *)> stopReceiving;
};

SharingSeams DefaultSharingSeams();
SharingSeams CurrentSharingSeams();
void SetSharingSeams(const SharingSeams &seams);
// Back to DefaultSharingSeams().
void ResetSharingSeams();

} // namespace quorlex
