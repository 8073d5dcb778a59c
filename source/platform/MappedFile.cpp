/*
 * Maps a stream's whole file privately for reading and drops such maps again. The map does not
 * depend on the stream, which may be closed while the map is in use.
 */
#include "platform/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>

namespace quorlex::platform {

bool MapFile(std::FILE *stream, MappedFile &map) {
    // Resets without unmapping, so a map still held must go through UnmapFile first.
    map = MappedFile{};
    if (!stream)
        return false;
    const int fd = fileno(stream);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    const auto size = static_cast<std::size_t>(st.st_size);
    void *at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED)
        return false;
    map.data = static_cast<const std::uint8_t *>(at);
    map.size = size;
    return true;
}

void UnmapFile(MappedFile &map) {
    if (map.data)
        munmap(const_cast<std::uint8_t *>(map.data), map.size);
    // Cleared so that a second call does nothing.
    map = MappedFile{};
}

} // namespace quorlex::platform
