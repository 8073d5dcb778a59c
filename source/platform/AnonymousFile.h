#pragma once
// A file of memory alone: a stream that reads, writes and seeks as a file does, but stands in
// no folder, is seen by no other process and goes when it is closed. For working files that
// nothing keeps, so that making one writes nothing to a disk.
//
// Concurrency: plain functions; any thread.

#include <cstdio>

namespace quorlex::platform {

// A new, empty stream open for reading and writing (close-on-exec), which the caller closes;
// null, with errno set, when the system makes none. The name is only what the system shows
// for it.
std::FILE *OpenAnonymousFile(const char *name);

} // namespace quorlex::platform
