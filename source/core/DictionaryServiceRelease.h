#pragma once
// The services' hand-over to the dictionary manager when they go: the calling thread's
// dictionary service that no one else uses any more is let go. The dictionary manager
// installs its release operation here; until one is installed the hand-over does nothing.
// Installing is done once at start; the hand-over may run on any thread.

namespace quorlex {

typedef void (*UnusedDictionaryServiceReleaser)();

// Runs the installed release operation; never throws.
void ReleaseUnusedDictionaryService();
// Installs the release operation (null removes it); returns the one it replaces.
UnusedDictionaryServiceReleaser
SetUnusedDictionaryServiceReleaser(UnusedDictionaryServiceReleaser releaser);

} // namespace quorlex
