/*
 * Gives the abstract transport interface its out-of-line virtual destructor.
 */
#include "platform/ChangeTransport.h"

namespace quorlex::platform {

ChangeTransport::~ChangeTransport() = default;

} // namespace quorlex::platform
