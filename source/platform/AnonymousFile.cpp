/*
 * Wraps a Linux memory file descriptor in a C stream, which then owns the descriptor.
 */
#include "platform/AnonymousFile.h"

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace quorlex::platform {

std::FILE *OpenAnonymousFile(const char *name) {
    const int fd = memfd_create(name ? name : "", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE *stream = fdopen(fd, "w+b");
    if (!stream) {
        // close may change errno, so the reason fdopen failed is kept across it.
        const int error = errno;
        close(fd);
        errno = error;
    }
    return stream;
}

} // namespace quorlex::platform
