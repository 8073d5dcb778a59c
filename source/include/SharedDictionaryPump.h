#pragma once
// The host's side of the sharing of user dictionaries between processes. When another process
// of the user changes a user dictionary in the user-dictionary folder, this process learns of
// it through its mailbox; the change reaches this process's word lists and spelling services
// only when the host pumps. A host adds the descriptor to its event loop and calls
// PumpSharedDictionaryChanges whenever it is readable; a thread without a loop calls the pump
// before it uses its dictionaries (a call with nothing waiting costs one system call).
//
// Replays run on the thread that pumps, and reach only the user dictionaries of that thread
// (the library keeps user dictionaries per thread); changes for the dictionaries of other
// threads wait for those threads to pump. See docs/sharing.md.
//
// Concurrency: both functions may run on any thread; each thread pumps for itself.

#include "LM_Export.h"

namespace quorlex {

// A descriptor that becomes readable when changes wait for the calling thread. Wait on it for
// reading (poll, select, epoll, or an event loop's watch); never read, write or close it. It
// stays valid while the calling thread runs and the library is loaded. -1 when the sharing
// cannot work here (no private runtime folder can be made); the pump then does nothing.
LM_EXPORT int GetSharedDictionaryChangeDescriptor();

// Replays on the calling thread's user dictionaries every change that other processes
// announced since the last pump, in the order they were written; never blocks. Returns the
// number of changes handled (0 when nothing waited). Let only LM_exception out; a change that
// cannot be replayed is dropped, and the dictionary is read again from its file instead.
LM_EXPORT int PumpSharedDictionaryChanges();

} // namespace quorlex
