/*
 * Anchors the virtual destructor that makes deleting through this interface well defined.
 */
#include "userdict/NotificationHandler.h"

namespace quorlex {

NotificationHandler::~NotificationHandler() = default;

} // namespace quorlex
