#pragma once
// What the shared word lists need from the sharing between processes: announcing a change of a
// word-list file to the other processes of the user, holding the file's machine-wide lock while
// it is rewritten or read, and receiving the other processes' announcements. A shared store
// reaches each of these through one function here, so the stores are complete within one
// process while the machine-wide pieces are filled in separately; tests replace them to watch
// what a store announces and when it locks.
//
// Until the machine-wide pieces exist, the defaults announce nothing, run the locked step
// without a machine-wide lock (the threads of this process still exclude each other per file,
// WordListFile.h) and receive nothing.
//
// Concurrency: the current set may be read and replaced from any thread.

#include "FileURL.h"
#include "userdict/SharedDictionaryChange.h"

#include <functional>

namespace quorlex {

class IStitch;

struct SharingSeams {
    // Announces the change of the file; throws LM_exception when it cannot.
    std::function<void(const FileURL &, const SharedDictionaryChange &)> postChange;
    // Runs the step while the file's machine-wide lock is held; the lock's failures throw
    // LM_exception and the step then does not run.
    std::function<void(const FileURL &, const std::function<void()> &)> runLocked;
    // Starts and stops handing other processes' changes to the hub's OnStitchNotification.
    std::function<void(IStitch *)> startReceiving;
    std::function<void(IStitch *)> stopReceiving;
};

SharingSeams DefaultSharingSeams();
SharingSeams CurrentSharingSeams();
void SetSharingSeams(const SharingSeams &seams);
// Back to DefaultSharingSeams().
void ResetSharingSeams();

} // namespace quorlex
