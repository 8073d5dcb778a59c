/*
 * Passes what the center reports on to the hub's queue; lost changes cannot be named, so they
 * become a rebuild of everything.
 */
#include "userdict/StitchNotificationHandler.h"

#include "userdict/IStitch.h"

namespace quorlex {

void StitchNotificationHandler::Handle(const SharedDictionaryChange &change, const FileURL &file,
                                       uint64_t number) {
    hub->QueueChange(change, file, number);
}

void StitchNotificationHandler::HandleLostChanges() { hub->QueueRebuildOfAll(); }

} // namespace quorlex
