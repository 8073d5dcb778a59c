/*
 * Keeps one process-wide set of sharing functions behind a mutex and hands out copies of it. A
 * caller therefore runs a function without holding the mutex, and a replaced set counts from the
 * next fetch on.
 */
#include "userdict/SharingSeams.h"

#include <mutex>

namespace quorlex {

namespace {

std::mutex g_seamsLock; // guards CurrentSeams()

SharingSeams &CurrentSeams() {
    static SharingSeams seams = DefaultSharingSeams();
    return seams;
}

} // namespace

SharingSeams DefaultSharingSeams() {
    SharingSeams seams;
    seams.postChange = [](const FileURL &, const SharedDictionaryChange &) {};
    // The step must run even without a lock, because StitchBackstore does its writing inside it.
    seams.runLocked = [](const FileURL &, const std::function<void()> &step) { step(); };
    seams.startReceiving = [](IStitch *) {};
    seams.stopReceiving = [](IStitch *) {};
    return seams;
}

SharingSeams CurrentSharingSeams() {
    std::lock_guard<std::mutex> guard(g_seamsLock);
    return CurrentSeams();
}

void SetSharingSeams(const SharingSeams &seams) {
    std::lock_guard<std::mutex> guard(g_seamsLock);
    CurrentSeams() = seams;
}

void ResetSharingSeams() { SetSharingSeams(DefaultSharingSeams()); }

} // namespace quorlex
