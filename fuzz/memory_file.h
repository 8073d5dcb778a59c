#pragma once
// A real file in memory for fuzz targets whose readers take files (by descriptor or by name):
// one per target, made on first use and given each input's bytes.
//
// Concurrency: one input at a time.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace quorlex::fuzz {

// The memory file named name holding exactly the bytes; -1 when it cannot be made or written.
inline int MemoryFileOf(const char *name, const std::uint8_t *data, std::size_t size) {
    static const int file = memfd_create(name, MFD_CLOEXEC);
    if (file < 0 || ftruncate(file, 0) != 0 ||
        pwrite(file, data, size, 0) != static_cast<ssize_t>(size))
        return -1;
    return file;
}

// The name by which readers that open files by name reach the descriptor's file.
inline std::string PathOfMemoryFile(int file) { return "/proc/self/fd/" + std::to_string(file); }

} // namespace quorlex::fuzz
