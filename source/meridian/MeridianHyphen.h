#pragma once
// MeridianHyphen: the engine's pattern hyphenation over one hyphenation dictionary file, and
// MeridianHyphenKK, the same for the old-orthography German locales. The hyphenation results
// ask them to cut the engine text at a chosen point, so that the spelling change of the
// break applies.
//
// Concurrency: belongs to one hyphenation service; used by one thread at a time.

#include "core/NativeHyphenation.h"

#include <cstdint>

namespace quorlex {

class IDictionary;
struct mer_hyph;

class MeridianHyphen : public NativeHyphenator {
public:
    MeridianHyphen();
    ~MeridianHyphen() override;

    MeridianHyphen(const MeridianHyphen &) = delete;
    MeridianHyphen &operator=(const MeridianHyphen &) = delete;

    // Opens the pattern file of a Meridian hyphenation dictionary. LM_exception(kErrorOutOfMemory,
    // "Unable to allocate memory"), (kErrorCannotOpenDictionary, "Unable to open hyphenation
    // file"), (kErrorIO, "I/O problem when reading hyphenation file"), (kErrorWrongFileType,
    // "Hyphenation type incorrect"), (kErrorWrongFileVersion, "Hyphenation file version
    // incorrect"), or (kErrorServiceNotOffered, "Unable to load hyphenation dictionary") for
    // anything else; each message ends with ": " and the file's path.
    virtual void Load(IDictionary *dictionary);
    // The marks of an 8-bit word (at least 64 bytes); the number of points.
    virtual std::uint32_t Hyphenate(const char *word8, std::uint8_t *marks);
    // Grades the marks Hyphenate gave the word.
    virtual void ApplyRules(const char *word8, std::uint8_t *marks);
    // Cuts the word at the chosen mark into first and second; the mark's spelling-change
    // kind.
    int Split(const char *word8, const unsigned char *marks, const unsigned char *chosen,
              char *first, char *second) override;

    bool IsLoaded() const { return handle != nullptr; }

private:
    mer_hyph *handle;
};

class MeridianHyphenKK : public MeridianHyphen {};

// A hyphen mark (one byte per 8-bit character, 0 for no break) as a HyphenPoint's kind and
// value: the low four bits minus 4, and the class of the high four bits, of which 0x30 is 16.
std::uint8_t HyphenMarkKind(std::uint8_t mark);
std::uint8_t HyphenMarkValue(std::uint8_t mark);

} // namespace quorlex
