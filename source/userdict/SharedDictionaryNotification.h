#pragma once
// The change notification that the processes of a user send each other when one of them
// changed a shared user word-list file, and its bytes on the wire.
//
// A notification has a name, an object, and the keys "PID", "Action", "Word" and "Dict", in
// this order, followed by the keys that this library adds: "Peer" (the sender's process key,
// which unlike the process number is never reused) and "Change" (the file's change number,
// SharedMutex.h). On the wire (docs/sharing.md) it is the magic "QXSD", a version byte 1, then
// one field per element: a key length (one byte), the key, a value length (two bytes,
// little-endian) and the value. "PID" is decimal, "Action" ASCII, "Word" the word's UTF-16
// units little-endian, "Dict" the bytes of the file's UTF-8 path as they are, "Change"
// decimal.
//
// A reader trusts nothing: fields that run past the end, a repeated key, a missing one of the
// four keys, a value beyond the receiver limits (an action or path of 1024 bytes or more, a
// word of 1024 units or more), a NUL inside a text or a word of odd length make the whole
// notification invalid. Unknown keys are passed over.
//
// Concurrency: plain values and functions.

#include "LM_UniString.h"

#include <cstdint>
#include <string>

namespace quorlex {

extern const char *const kSharedDictionaryNotificationName;
// "Tavro Application Shared User Dictionary File Changed Notification"
extern const char *const kSharedDictionaryNotificationObject; // "Vemo"

// The receiver limits: an action or path has fewer bytes, a word fewer units.
constexpr size_t kNotificationTextLimit = 1024;

struct SharedDictionaryNotification {
    std::string name;
    std::string object;
    std::string pid;    // the sender's process number, decimal
    std::string action; // SharedDictionaryChange.h
    LM_UniString word;
    std::string dict; // the file's full path
    std::string peer;
    uint64_t change = 0; // 0: not known
};

// A notification of this library's name and object for the change of the file.
SharedDictionaryNotification
MakeSharedDictionaryNotification(const std::string &action, const LM_UniString &word,
                                 const std::string &path, const std::string &peer, uint64_t change);

std::string EncodeSharedDictionaryNotification(const SharedDictionaryNotification &notification);
// False when the bytes are no valid notification (out is then unspecified).
bool DecodeSharedDictionaryNotification(const std::string &bytes,
                                        SharedDictionaryNotification &out);

} // namespace quorlex
