#pragma once
// MerUniCharPath: a FileURL's path as a zero-terminated UTF-16 buffer for the engine's
// file-opening calls, freed when the object goes.
//
// Concurrency: a value on its caller's stack.

#include "FileURL.h"

#include <cstdint>

namespace quorlex {

class MerUniCharPath {
public:
    explicit MerUniCharPath(const FileURL &url) : buffer(url.CopyUniCharPath()) {}
    ~MerUniCharPath() { FileURL::FreeUniCharPath(buffer); }

    MerUniCharPath(const MerUniCharPath &) = delete;
    MerUniCharPath &operator=(const MerUniCharPath &) = delete;

    const std::uint16_t *get() const { return buffer; }

private:
    unsigned short *buffer;
};

} // namespace quorlex
