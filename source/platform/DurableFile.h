#pragma once
// Replacing a file as a whole, durably: the new content is written to a side file beside the
// file, flushed to disk, renamed over the file, and the folder is flushed, so that a reader, a
// crash, a power cut or a full disk finds either the old file whole or the new one whole.
// Every step's result is checked.
//
// What is at the path decides what is replaced: nothing, or a regular file: the path itself;
// a link to a regular file: that file (the link stays a link); a link that leads nowhere, or
// to anything but a regular file, and anything else at the path: refused.
//
// A side file is named ".<file name>.new-<pid>-<start>-<n>" (the writer's process number, its
// start time and a counter) and its writer holds an exclusive flock(2) on it while it writes.
// A writer killed on the way leaves its side file behind; the next replacement of the same file
// removes every side file of it that no live writer holds.
//
// Concurrency: one FileReplacement belongs to one thread; replacements of the same file from
// several threads or processes each write their own side file, and the last rename wins.

#include "platform/FileDescriptor.h"

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace quorlex::platform {

// The permissions of a file that a replacement makes new, less the umask.
constexpr mode_t kNewFileMode = 0666;

class FileReplacement {
public:
    FileReplacement() = default;
    // Abandons a replacement that was not committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Starts replacing the file at path (see above for what is replaced): stale side files of
    // it are removed, then the side file is made beside it with the permissions of the file it
    // replaces (kNewFileMode less the umask for a new one). 0 or the error number:
    // kErrorNotRegularFile (RegularFile.h) for what is refused, or the error of a step.
    int Begin(const std::string &path);
    // The side file, for writers that write it themselves (by descriptor or by name): -1 and
    // empty before Begin.
    int Descriptor() const { return side.get(); }
    const std::string &GetSidePath() const { return sidePath; }
    // The file that a commit replaces: the path, or the file a link at the path leads to.
    const std::string &GetTargetPath() const { return target; }

    // Appends the bytes to the side file. 0 or the error number (ENOSPC for a full disk).
    int Write(const void *data, std::size_t size);
    // Flushes the side file, renames it over the target and flushes the target's folder. 0 or
    // the error number. A failure before the rename removes the side file and leaves the
    // target as it was; a failure to flush the folder afterwards leaves the new content in
    // place, its durability unknown. written, when given, receives the new file's status.
    int Commit(struct stat *written = nullptr);
    // Removes the side file; the target stays as it was.
    void Abandon();

private:
    std::string target;     // the file replaced
    std::string folderPath; // its folder
    std::string targetName; // its name in the folder
    std::string sideName;   // the side file's name in the folder
    std::string sidePath;
    FileDescriptor folder;
    FileDescriptor side;
    struct stat sideStatus = {};
};

// Begin, Write and Commit in one: the file at path holds the bytes afterwards. 0 or the error
// number, the file then as it was.
int ReplaceFile(const std::string &path, const void *data, std::size_t size,
                struct stat *written = nullptr);

// Removes, in the open folder, the side files of the file name that no live writer holds (this
// process's own are left alone: its threads may be writing them). Returns how many went.
int RemoveStaleSideFiles(int folder, const std::string &fileName);

// The start time of a side file of the older form ".<file name>.new-<pid>-<n>", which writers
// made before they locked their side files: it is stale once no process has its number.
constexpr unsigned long long kUnknownStartTime = ~0ull;

// Whether the name is a side file's name of the file name, with the writer's process number and
// start time (kUnknownStartTime for the older form) when it is.
bool ParseSideFileName(const std::string &fileName, const std::string &name, int &pid,
                       unsigned long long &start);

} // namespace quorlex::platform
