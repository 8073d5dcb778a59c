/*
 * Holds one engine hyphenation handle and runs words through it. Load opens the handle from a
 * dictionary's file, Hyphenate writes the marks of a word, ApplyRules then works over those same
 * marks, and Split cuts the word at one of them. HyphenMarkKind and HyphenMarkValue take a mark's
 * two halves apart for callers that build hyphenation points.
 */
#include "meridian/MeridianHyphen.h"

#include "FileURL.h"
#include "IDictionary.h"
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/UniCharPath.h"
#include "engine/base/status.h"
#include "engine/hyphenation/hyphenation.h"
#include "meridian/MeridianDictionary.h"

namespace quorlex {

namespace {

constexpr std::uint8_t kGradeBase = 4;
constexpr std::uint8_t kGradeMask = 0x0F;
constexpr std::uint8_t kChangeMask = 0xF0;
// The one high nibble whose class is not its own number.
constexpr std::uint8_t kChangeThree = 0x30;
constexpr std::uint8_t kChangeThreeValue = 16;

} // namespace

// Meant for nonzero marks: 0x05 gives 1, but 0 would wrap round to 252, so callers test the mark
// first.
std::uint8_t HyphenMarkKind(std::uint8_t mark) {
    return static_cast<std::uint8_t>((mark & kGradeMask) - kGradeBase);
}

std::uint8_t HyphenMarkValue(std::uint8_t mark) {
    const std::uint8_t change = mark & kChangeMask;
    // For example 0x25 gives 2, while 0x36 gives 16 and not 3.
    return change == kChangeThree ? kChangeThreeValue : static_cast<std::uint8_t>(change >> 4);
}

MeridianHyphen::MeridianHyphen() : handle(nullptr) {}

MeridianHyphen::~MeridianHyphen() {
    if (handle)
        mer_hyphclose(handle);
}

void MeridianHyphen::Load(IDictionary *dictionary) {
    MeridianDictionary *meridian = dynamic_cast<MeridianDictionary *>(dictionary);
    // A dictionary of another class is opened by its own path.
    const FileURL file = meridian ? meridian->GetFirstFile() : FileURL(dictionary->GetPath());
    std::uint32_t status = 0;
    mer_hyph *opened = nullptr;
    {
        const UniCharPath path(file);
        opened = mer_u_hyphopen(path.get(), 0, &status);
    }
    // A handle is success whatever the status says.
    if (opened) {
        // The former handle is closed only once the new one is open, so a Load that throws leaves
        // the earlier patterns in use.
        if (handle)
            mer_hyphclose(handle);
        handle = opened;
        return;
    }
    // Each message ends with the file's path.
    const std::string where = ": " + file.GetPath();
    switch (status) {
    case ERR_ALLOC:
        throw LM_exception(kErrorOutOfMemory, "Unable to allocate memory" + where);
    case ERR_OPEN:
        throw LM_exception(kErrorCannotOpenDictionary, "Unable to open hyphenation file" + where);
    case ERR_IO:
        throw LM_exception(kErrorIO, "I/O problem when reading hyphenation file" + where);
    case ERR_TYPE:
        throw LM_exception(kErrorWrongFileType, "Hyphenation type incorrect" + where);
    case ERR_VERSION:
        throw LM_exception(kErrorWrongFileVersion, "Hyphenation file version incorrect" + where);
    default:
        throw LM_exception(kErrorServiceNotOffered,
                           "Unable to load hyphenation dictionary" + where);
    }
}

std::uint32_t MeridianHyphen::Hyphenate(const char *word8, std::uint8_t *marks) {
    // Without patterns the marks stay as the caller left them.
    if (!handle)
        return 0;
    const int count = mer_hyphenate(word8, marks, handle);
    // A negative count from the engine becomes 0, not a huge unsigned number.
    return count > 0 ? static_cast<std::uint32_t>(count) : 0;
}

void MeridianHyphen::ApplyRules(const char *word8, std::uint8_t *marks) {
    if (handle)
        mer_hyph_rules(word8, marks, handle);
}

int MeridianHyphen::Split(const char *word8, const unsigned char *marks,
                          const unsigned char *chosen, char *first, char *second) {
    // Needs no handle, so it works before Load too.
    return mer_hyph_split(word8, marks, chosen, first, second);
}

} // namespace quorlex
