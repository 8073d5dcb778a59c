// Fuzzes the reader of the change messages that the processes sharing user dictionaries send
// each other: the input is a message as a mailbox receives it; a message that reads must stay
// within the receiver limits and encode again into a message that reads as the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "userdict/SharedDictionaryChange.h"
#include "userdict/SharedDictionaryNotification.h"

using namespace quorlex;

namespace {

bool Same(const SharedDictionaryNotification &a, const SharedDictionaryNotification &b) {
    return a.name == b.name && a.object == b.object && a.pid == b.pid && a.action == b.action &&
           a.word.compare(b.word) == 0 && a.word.length() == b.word.length() && a.dict == b.dict &&
           a.peer == b.peer && a.change == b.change;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    SharedDictionaryNotification n;
    if (!DecodeSharedDictionaryNotification(std::string(reinterpret_cast<const char *>(data), size),
                                            n))
        return 0;
    if (n.action.size() >= kNotificationTextLimit || n.dict.size() >= kNotificationTextLimit ||
        n.word.length() >= kNotificationTextLimit || n.pid.empty())
        __builtin_trap();
    for (unsigned long i = 0; i < n.word.length(); ++i)
        if (n.word.c_str()[i] == 0)
            __builtin_trap();
    SharedDictionaryNotification again;
    if (!DecodeSharedDictionaryNotification(EncodeSharedDictionaryNotification(n), again) ||
        !Same(n, again))
        __builtin_trap();
    IsKnownChangeAction(n.action);
    return 0;
}
