#pragma once
// The Meridian file kinds, named by their file-name extensions, and the service each offers.
//
// Concurrency: a table is filled when it is made and only read afterwards.

#include "core/ServiceTypes.h"

#include <map>
#include <string>

namespace quorlex {

// A kind that offers no service.
constexpr unsigned short kMerNoService = 0xFFFF;

// File kinds.
constexpr unsigned kMerFileNone = 0;
constexpr unsigned kMerFileCoreLexicon = 1; // "clx"
constexpr unsigned kMerFileMainLexicon = 2; // "lex"
constexpr unsigned kMerFileHyphenation = 3; // "hyp"
constexpr unsigned kMerFilePhonetic = 4;    // "env"
constexpr unsigned kMerFileThesaurus = 5;   // "ths"
constexpr unsigned kMerFileTriLexicon = 6;  // "hsp"
constexpr unsigned kMerFileFcaLexicon = 7;  // "fca", the companion of an .hsp

// The service a kind offers, kMerNoService for none.
unsigned short MerFileKindService(unsigned kind);

class MerFileKindTable {
public:
    // The seven kinds by extension.
    MerFileKindTable();
    // The kind of an extension (exact, case-sensitive); kMerFileNone when unknown.
    unsigned Lookup(const std::string &extension) const;

private:
    std::map<std::string, unsigned> kinds;
};

} // namespace quorlex
