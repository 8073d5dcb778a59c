#pragma once
// UniCharPath: a FileURL's path as a zero-terminated UTF-16 buffer, for the engine's
// file-opening calls and the plug-in loader, freed when the object goes.
//
// Concurrency: a value on its caller's stack.

#include "FileURL.h"

#include <cstdint>

namespace quorlex {

class UniCharPath {
public:
    explicit UniCharPath(const FileURL &url) : buffer(url.CopyUniCharPath()) {}
    ~UniCharPath() { FileURL::FreeUniCharPath(buffer); }

    UniCharPath(const UniCharPath &) = delete;
    UniCharPath &operator=(const UniCharPath &) = delete;

    const std::uint16_t *get() const { return buffer; }

private:
    unsigned short *buffer;
};

} // namespace quorlex
