#pragma once
// MeridianLanguageFiles: the dictionary files the folder scan found for one language, by file
// kind, in the order the scan added them. Each file keeps the folder it was found in, so that
// files of one language in two folders are each opened where they are.
//
// Concurrency: filled by the scan, read-only afterwards.

#include "FileURL.h"
#include "FolderContainer2.h"

#include <map>
#include <string>
#include <vector>

namespace quorlex {

struct MeridianFile {
    FolderEntry entry;
    FileURL folder;

    const std::string &GetName() const { return entry.name; }
    FileURL GetPath() const { return FileURL(folder, entry.name); }
};

class MeridianLanguageFiles {
public:
    // folder: where the scan found the language's first file.
    explicit MeridianLanguageFiles(const FileURL &folder);

    // Appends the file to its kind's list; the preferred hyphenation file of a language goes
    // to the front.
    void AddFile(const FolderEntry &entry, const FileURL &folder, unsigned kind,
                 unsigned short language);
    // A copy of the kind's list, empty when there is none.
    std::vector<MeridianFile> GetFiles(unsigned kind) const;
    const FileURL &GetFolder() const { return folder; }

private:
    std::map<unsigned, std::vector<MeridianFile>> files;
    FileURL folder;
};

// True for "usa37.hyp" (letter case ignored) as a hyphenation file of "en_US": it is that
// language's first hyphenation file wherever it was found.
bool IsPreferredHyphenationFile(const std::string &name, unsigned kind, unsigned short language);

} // namespace quorlex
