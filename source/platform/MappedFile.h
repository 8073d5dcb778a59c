#pragma once
// Read-only memory maps of whole files, for readers that look at a file's bytes in place
// instead of reading them into buffers. Its bytes are never written; readers still check every
// offset against the map's size. It suits files that are replaced rather than rewritten in
// place (installed dictionaries): a file cut short while mapped makes reads past its new end
// fault, as with any map.
//
// Concurrency: a map is read-only, so any threads may read it at once; making and dropping one
// belongs to its owner.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quorlex::platform {

struct MappedFile {
    const std::uint8_t *data = nullptr; // null when nothing is mapped
    std::size_t size = 0;
};

// Maps the whole of an open stream's file read-only. False (and nothing mapped) for a stream
// without a file descriptor (such as a memory stream), an empty file or one that is no regular
// file, or when the map cannot be made.
bool MapFile(std::FILE *stream, MappedFile &map);

// Drops a map made by MapFile; a map of nothing is accepted.
void UnmapFile(MappedFile &map);

} // namespace quorlex::platform
