#pragma once
// The one place that names the concrete providers: it installs, into the registry and the
// dictionary manager below it, the real steps that load the built-in Meridian provider, the
// operating system's provider and the plug-ins, and that tell the built-in provider apart.
// It runs when the library is loaded and again (doing nothing) at the start of every exported
// entry that can load providers, so that a program linking the library's objects statically
// is wired as well.
//
// Concurrency: WireLibrary may run on any thread, any number of times.

#include <string>

namespace quorlex {

void WireLibrary();

// Why a built-in provider is missing from this process, for the messages of requests that no
// provider serves ("Meridian: no dictionary folder <folder>"); empty when none is known to be.
std::string DescribeMissingBuiltInProviders();

} // namespace quorlex
