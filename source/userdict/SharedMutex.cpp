/*
 * Opens a lock file named after the end of the word list's path, turns the lock's error results
 * into LM_exception and keeps the change number in the same lock file. Taking a number reads the
 * counter and writes it back in separate steps, so the caller must hold the lock across both, or
 * two processes could take the same number.
 */
#include "userdict/SharedMutex.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "platform/PrivateRuntimeFolder.h"
#include "platform/ProcessIdentity.h"
#include "userdict/SharingErrors.h"

#include <cerrno>

namespace quorlex {

namespace {

// The sub-folder of the private runtime folder that holds the lock files.
const char kLockFolderName[] = "locks";

[[noreturn]] void CannotCreate() { throw LM_exception(kErrorInternal, kMessageCannotCreateLock); }

} // namespace

std::string SharedMutex::NameOfPath(const std::string &path) {
    if (path.size() > kSharedMutexNameLength)
        return path.substr(path.size() - kSharedMutexNameLength);
    return path;
}

// For example, "lib/words/en/user.dic" becomes "lib/words/en" and then "words/en"; "en/user.dic"
// becomes "en", which has no slash left to cut at.
std::string SharedMutex::FallbackName(const std::string &name) {
    const std::string::size_type last = name.rfind('/');
    if (last == std::string::npos)
        return name;
    std::string fallback = name.substr(0, last);
    const std::string::size_type first = fallback.find('/');
    if (first != std::string::npos)
        fallback.erase(0, first + 1);
    return fallback;
}

SharedMutex::SharedMutex(const FileURL &file) : name(NameOfPath(file.GetPath())) {
    std::string folder;
    if (platform::GetPrivateRuntimeFolder(kLockFolderName, folder) != 0)
        CannotCreate();
    int error = lock.Open(folder, name);
    // Only a refused permission leads to a second try; name is replaced first so that GetName
    // tells which lock was opened.
    if (error == EACCES) {
        name = FallbackName(name);
        error = lock.Open(folder, name);
    }
    if (error != 0)
        CannotCreate();
}

SharedMutex::~SharedMutex() = default;

void SharedMutex::Lock() {
    if (lock.Lock() != 0)
        throw LM_exception(kErrorInternal, kMessageCannotWaitLock);
}

void SharedMutex::Unlock() {
    if (lock.Unlock() != 0)
        throw LM_exception(kErrorInternal, kMessageCannotReleaseLock);
}

uint64_t SharedMutex::GetChangeNumber() const {
    uint64_t number = 0;
    lock.ReadCounter(number);
    return number;
}

uint64_t SharedMutex::TakeNextChangeNumber() {
    const uint64_t current = GetChangeNumber();
    uint64_t next = current + 1;
    // Adding 1 to a low half of 0xFFFFFFFF carries into the epoch, which ends the count. 0 needs
    // its own test, since 0 and 1 share epoch 0.
    if (current == 0 || !IsSameChangeEpoch(current, next)) {
        // A new count: a random epoch, so that numbers of an earlier count are never taken
        // for later ones.
        const std::string token = platform::RandomToken(sizeof(uint32_t));
        uint32_t epoch = token.empty() ? static_cast<uint32_t>(current >> 32) + 1
                                       : static_cast<uint32_t>(std::stoul(token, nullptr, 16));
        if (epoch == 0)
            epoch = 1;
        // The count starts at 1, as IsNextChangeNumber expects after 0: epoch 5 gives
        // 0x0000000500000001.
        next = (static_cast<uint64_t>(epoch) << 32) | 1;
    }
    lock.WriteCounter(next);
    return next;
}

} // namespace quorlex
