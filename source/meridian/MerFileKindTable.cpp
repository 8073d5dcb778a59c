/*
 * Turns a file-name extension into a file kind, and a kind into the service it offers. The steps
 * are separate, so a known kind can still offer no service: "fca" is found as kind 7, but
 * MerFileKindService gives kMerNoService for it.
 */
#include "meridian/MerFileKindTable.h"
#include "core/ServiceTypes.h"

namespace quorlex {

unsigned short MerFileKindService(unsigned kind) {
    switch (kind) {
    case kMerFileCoreLexicon:
    case kMerFileMainLexicon:
    case kMerFileTriLexicon:
        return kServiceTypeSpelling;
    case kMerFileHyphenation:
        return kServiceTypeHyphenation;
    case kMerFilePhonetic:
        return kServiceTypeUserDictionary;
    case kMerFileThesaurus:
        return kServiceTypeThesaurus;
    default:
        return kMerNoService;
    }
}

MerFileKindTable::MerFileKindTable() {
    kinds["clx"] = kMerFileCoreLexicon;
    kinds["lex"] = kMerFileMainLexicon;
    kinds["hyp"] = kMerFileHyphenation;
    kinds["env"] = kMerFilePhonetic;
    kinds["ths"] = kMerFileThesaurus;
    kinds["hsp"] = kMerFileTriLexicon;
    kinds["fca"] = kMerFileFcaLexicon;
}

unsigned MerFileKindTable::Lookup(const std::string &extension) const {
    // The key has no dot and must match in case: "clx" gives kind 1, while ".clx" and "CLX" give
    // kMerFileNone.
    const auto found = kinds.find(extension);
    return found == kinds.end() ? kMerFileNone : found->second;
}

} // namespace quorlex
