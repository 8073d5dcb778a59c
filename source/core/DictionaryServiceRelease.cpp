#include "core/DictionaryServiceRelease.h"

#include <atomic>

namespace quorlex {

namespace {

std::atomic<UnusedDictionaryServiceReleaser> g_releaser{nullptr};

} // namespace

void ReleaseUnusedDictionaryService() {
    if (UnusedDictionaryServiceReleaser releaser = g_releaser.load(std::memory_order_acquire)) {
        try {
            releaser();
        } catch (...) {
            // Runs inside destructors: a failure to let a cache entry go loses nothing.
        }
    }
}

UnusedDictionaryServiceReleaser
SetUnusedDictionaryServiceReleaser(UnusedDictionaryServiceReleaser releaser) {
    return g_releaser.exchange(releaser, std::memory_order_acq_rel);
}

} // namespace quorlex
