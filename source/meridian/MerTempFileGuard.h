#pragma once
// MerTempFileGuard: removes a file made for an operation when the operation leaves its scope
// without keeping it, however it leaves (a failure, an exception), so that no half-made file
// stays behind.
//
// Concurrency: belongs to the scope that made it.

#include "FileURL.h"

namespace quorlex {

class MerTempFileGuard {
public:
    explicit MerTempFileGuard(const FileURL &file);
    // Removes the file unless Keep was called; never throws.
    ~MerTempFileGuard();

    MerTempFileGuard(const MerTempFileGuard &) = delete;
    MerTempFileGuard &operator=(const MerTempFileGuard &) = delete;

    // The operation succeeded: the file stays.
    void Keep() { kept = true; }
    const FileURL &GetFile() const { return file; }

private:
    FileURL file;
    bool kept = false;
};

} // namespace quorlex
