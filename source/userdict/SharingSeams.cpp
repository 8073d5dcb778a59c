/*
 * Supplies the default ways to post a change, run a step under the file's lock and start or stop
 * receiving, and keeps the set in use in a slot that can be replaced or reset. A step run by
 * RunLocked reaches the change number through an object that forwards to the mutex held for it.
 */
#include "userdict/SharingSeams.h"

#include "core/SeamSlot.h"
#include "userdict/IStitch.h"
#include "userdict/MutexLocker.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharedMutex.h"

namespace quorlex {

FileChangeNumber::~FileChangeNumber() = default;

namespace {

class LockedChangeNumber : public FileChangeNumber {
public:
    explicit LockedChangeNumber(SharedMutex &mutex) : mutex(mutex) {}
    uint64_t Get() const override { return mutex.GetChangeNumber(); }
    uint64_t TakeNext() override { return mutex.TakeNextChangeNumber(); }

private:
    // Borrowed from RunLocked, so a step must not keep the number object after it returns.
    SharedMutex &mutex;
};

void RunLocked(const FileURL &file, const std::function<void(FileChangeNumber &)> &step) {
    // The order matters: locals end in reverse, so the locker goes before the mutex it points to,
    // also when the step throws.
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

namespace {

SeamSlot<SharingSeams> &Slot() { return SeamSlotOf(&DefaultSharingSeams); }

} // namespace

// Returned by value, so a later replacement does not alter the set a caller is working with.
SharingSeams CurrentSharingSeams() { return Slot().Current(); }

void SetSharingSeams(const SharingSeams &seams) { Slot().Set(seams); }

void ResetSharingSeams() { Slot().Reset(); }

} // namespace quorlex
