#pragma once
// StitchNotificationHandler: the hub's observer of other processes' changes. It hands each
// change to the hub, which queues it for the threads whose stores it concerns (IStitch.h).
//
// Concurrency: called by the center on the thread that pumps.

#include "userdict/NotificationHandler.h"

namespace quorlex {

class IStitch;

class StitchNotificationHandler : public NotificationHandler {
public:
    explicit StitchNotificationHandler(IStitch *hub) : hub(hub) {}

    void Handle(const SharedDictionaryChange &change, const FileURL &file,
                uint64_t number) override;
    void HandleLostChanges() override;

private:
    IStitch *hub; // not owned
};

} // namespace quorlex
