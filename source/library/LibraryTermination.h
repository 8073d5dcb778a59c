#pragma once
// The library's termination: when the library is unloaded (or the process exits), a static
// object made before every other static of the library, and so destroyed after all of them,
// tears down the process-wide managers in this order: the spelling, hyphenation and thesaurus
// managers, the user-dictionary manager (with the hub of shared word lists), the provider
// registry (with the plug-in providers), the built-in Meridian provider, the operating
// system's provider, the plug-in manager, the usage logger (closing a session still open);
// then it removes the temporary folders of processes that no longer run and this process's
// own. Nothing it touches is a static that
// could be gone by then, and no step throws.
//
// While other threads of the process run, any of them may be inside the library: the
// managers and providers are then left in place (the process is ending; the system takes
// them back) and only the temporary folders are removed.
//
// Concurrency: TerminateLibrary runs its steps on the calling thread; a second call finds the
// managers gone and only removes the temporary folders again.

namespace quorlex {

// Makes sure the static object that runs the termination at unload is part of the program
// (a program linked against the static library includes it through this call).
void ArmLibraryTermination();

// The termination steps, as run at unload.
void TerminateLibrary();

// Whether a thread other than the calling one runs in this process (true when the threads
// cannot be counted).
bool OtherThreadsRunning();

} // namespace quorlex
