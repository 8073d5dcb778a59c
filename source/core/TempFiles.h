#pragma once
// The process's temporary folder "/tmp/vemo.<pid>", the unique files made in it, and the
// clean-up of the temporary folders of processes that no longer run.
//
// The folder lives in a folder that everyone may write, so it is made private (mode 0700)
// and used only when it is a real folder owned by this user; files in it are created
// exclusively; the clean-up removes only real folders owned by this user and never follows
// a link.

#include "FileURL.h"

#include <string>

namespace quorlex {

// "/tmp/vemo.%d/" and "/tmp/vemo.%d/.vemoXXXXXX" (%d: the process number).
extern const char *const kTempFolderTemplate;
extern const char *const kTempFileTemplate;

// Creates the process's temporary folder when it is missing. Always returns false; a failure
// is not reported (MakeTempFileURL reports it when a file is asked for).
bool CreateTempFolder();

// The template formatted with the process number ("%d"; "%%" stands for "%"), its trailing
// six X replaced so that the name is new. The file is created empty (mode 0600) so that the
// name cannot be taken by anyone else; the caller writes it. The process's temporary folder is
// created first when it is missing. LM_exception(-4, "MakeTempFileURL") when no file can be
// made (no trailing XXXXXX, an unusable folder, or no free name).
FileURL MakeTempFileURL(const char *templ);

// Removes the temporary folders of processes that no longer run and this process's own.
// Reports nothing.
void DeleteStaleTempFolders();

// The same below another folder than "/tmp/" (the pieces above use "/tmp/").
bool CreateTempFolderIn(const std::string &root);
void DeleteStaleTempFoldersIn(const std::string &root);
// The path of this process's temporary folder below root, without a trailing "/".
std::string TempFolderPathIn(const std::string &root);

// The process number read from the text after "vemo.": at most 10 characters, leading white
// space and a sign allowed, reading stops at the first other character, no digits give 0.
long ParseTempFolderNumber(const char *text);

} // namespace quorlex
