/*
 * Deletes the file at scope exit through the guard's own FileURL copy, unless kept.
 */
#include "meridian/MerTempFileGuard.h"

#include "core/FileSystem.h"

namespace quorlex {

MerTempFileGuard::MerTempFileGuard(const FileURL &file) : file(file) {}

MerTempFileGuard::~MerTempFileGuard() {
    if (!kept)
        RemoveItem(file);
}

} // namespace quorlex
