#pragma once
// Opening files that come from outside (a user's folders, a legacy tree, a file a host names)
// so that nothing but a regular file is ever read: the path is first opened as a path only
// (O_PATH, which neither blocks on a FIFO nor wakes a device), the kind is checked on that
// descriptor, and only a regular file is opened for reading, through the descriptor itself, so
// the file read is the one checked. A final link may be followed (to a regular file) or refused.
// Reading is bounded: a file larger than the caller's limit is refused before a byte is read.
//
// Concurrency: plain functions; any thread.

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace quorlex::platform {

// The error number for a path that is, or leads to, anything but a regular file.
constexpr int kErrorNotRegularFile = EINVAL;

// Whether a final link is followed (to a regular file) or refused.
enum class FinalLink { Follow, Refuse };

// Opens name (relative to the folder descriptor, or to the working folder for AT_FDCWD; an
// absolute name ignores the folder) for reading, close-on-exec and without blocking. 0 with the
// descriptor in fd and its status in st, or the error number: kErrorNotRegularFile for anything
// but a regular file, ELOOP for a link that is refused, or the error of the open.
int OpenRegularFileAt(int folder, const std::string &name, FinalLink link, int &fd,
                      struct stat &st);
int OpenRegularFile(const std::string &path, FinalLink link, int &fd, struct stat &st);

// Reads what is left of an open file, at most limit bytes: EFBIG when there is more (the file
// grew, or was larger), the error of the read otherwise. bytes is replaced only on success.
int ReadWholeDescriptor(int fd, std::size_t limit, std::string &bytes);

// OpenRegularFile with links followed, the size checked against the limit (EFBIG before
// anything is read), then ReadWholeDescriptor. st, when given, receives the file's status.
int ReadRegularFile(const std::string &path, std::size_t limit, std::string &bytes,
                    struct stat *st = nullptr);

// A path by which another reader (one that opens files by name, such as the engine) reaches
// the very file of the open descriptor: its entry in /proc/self/fd, or fallback when that is
// not there.
std::string PathOfDescriptor(int fd, const std::string &fallback);

} // namespace quorlex::platform
