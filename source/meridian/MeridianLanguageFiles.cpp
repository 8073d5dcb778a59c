/*
 * Groups one language's dictionary files by kind in the order they are added, except that the
 * preferred US English hyphenation file goes to the front, where a caller that takes the first
 * entry gets it.
 */
#include "meridian/MeridianLanguageFiles.h"

#include "meridian/MerEngineLanguage.h"
#include "meridian/MerFileKindTable.h"

namespace quorlex {

namespace {
const char kPreferredEnglishHyphenation[] = "usa37.hyp";
} // namespace

bool IsPreferredHyphenationFile(const std::string &name, unsigned kind, unsigned short language) {
    return kind == kMerFileHyphenation && language == kMerLanguageEnglishUS &&
           FileURL::ArePathNamesEquivalent(name, kPreferredEnglishHyphenation);
}

MeridianLanguageFiles::MeridianLanguageFiles(const FileURL &folder) : folder(folder) {}

void MeridianLanguageFiles::AddFile(const FolderEntry &entry, const FileURL &fileFolder,
                                    unsigned kind, unsigned short language) {
    std::vector<MeridianFile> &list = files[kind];
    const MeridianFile file{entry, fileFolder};
    // An empty list needs no special place. With a.hyp and b.hyp already listed, adding USA37.HYP
    // for US English gives USA37.HYP, a.hyp, b.hyp.
    if (!list.empty() && IsPreferredHyphenationFile(entry.name, kind, language))
        list.insert(list.begin(), file);
    else
        list.push_back(file);
}

std::vector<MeridianFile> MeridianLanguageFiles::GetFiles(unsigned kind) const {
    const auto found = files.find(kind);
    return found == files.end() ? std::vector<MeridianFile>() : found->second;
}

} // namespace quorlex
