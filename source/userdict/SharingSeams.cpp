#include "userdict/SharingSeams.h"

#include "userdict/IStitch.h"
#include "userdict/MutexLocker.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharedMutex.h"

#include <mutex>

namespace quorlex {

FileChangeNumber::~FileChangeNumber() = default;

namespace {

std::mutex g_seamsLock; // guards CurrentSeams()

// Made on first use and never destroyed: the library's termination, which runs after every
// other static of the library is gone, still stops the receiving through it.
SharingSeams &CurrentSeams() {
    static SharingSeams *seams = new SharingSeams(DefaultSharingSeams());
    return *seams;
}

class LockedChangeNumber : public FileChangeNumber {
public:
    explicit LockedChangeNumber(SharedMutex &mutex) : mutex(mutex) {}
    uint64_t Get() const override { return mutex.GetChangeNumber(); }
    uint64_t TakeNext() override { return mutex.TakeNextChangeNumber(); }

private:
    SharedMutex &mutex;
};

void RunLocked(const FileURL &file, const std::function<void(FileChangeNumber &)> &step) {
    SharedMutex mutex(file);
    MutexLocker locker(&mutex);
    LockedChangeNumber number(mutex);
    step(number);
    // A failure to let go is the caller's to know.
    locker.Release();
}

} // namespace

SharingSeams DefaultSharingSeams() {
    SharingSeams seams;
    seams.postChange = [](const FileURL &file, const SharedDictionaryChange &change,
                          uint64_t number) { PostSharedDictionaryChange(file, change, number); };
    seams.runLocked = RunLocked;
    seams.startReceiving = [](IStitch *hub) {
        AddSharedDictionaryObserver(hub->GetNotificationHandler());
    };
    seams.stopReceiving = [](IStitch *hub) {
        RemoveSharedDictionaryObserver(hub->GetNotificationHandler());
    };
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
