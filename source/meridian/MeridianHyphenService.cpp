#include "meridian/MeridianHyphenService.h"

#include "IDictionarySet.h"
#include "IProvider.h"
#include "LM_DictUseType.h"
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/HyphenWord.h"
#include "core/NonWordCharacterTable.h"
#include "core/ServiceTypes.h"
#include "engine/wordlists/clam.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerFailureMessages.h"
#include "meridian/MerFileKindTable.h"
#include "meridian/MerNativeWord.h"
#include "meridian/MerWord.h"
#include "meridian/MerWordCore.h"
#include "meridian/MeridianDictionaryService.h"
#include "meridian/MeridianHyphen.h"

#include <cstring>
#include <memory>

namespace quorlex {

namespace {

// In a stored entry, bytes 4 to 7 are marks after the character they follow.
bool IsStoredMark(unsigned char byte) { return (byte & 0xFC) == MER_CLAM_MARK_FIRST; }

// UTF-16 units of a UTF-8 byte: a lead byte starts one unit, or two for four-byte sequences.
unsigned Utf16Units(unsigned char byte) {
    if ((byte & 0xC0) == 0x80)
        return 0;
    return byte >= 0xF0 ? 2 : 1;
}

} // namespace

MeridianHyphenService::MeridianHyphenService(
    const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
    IDictionarySet *userDictionaries, unsigned short usage)
    : MeridianHyphenService(dictionaries, userDictionaries, usage, Orthography::Current) {}

MeridianHyphenService::MeridianHyphenService(
    const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
    IDictionarySet *userDictionaries, unsigned short usage, Orthography orthography)
    : HyphenService(dictionaries->GetProvider(), userDictionaries), dictionaries(dictionaries),
      engineLanguage(MerEngineLanguage(userDictionaries->GetLanguage())), usage(usage),
      utf8Entry(false), codeOffset(0) {
    dictionaryUse = usage;
    std::memset(marks, 0, sizeof marks);
    IDictionarySet *set =
        provider->GetDictionarySet(kServiceTypeHyphenation, userDictionaries->GetLanguage());
    if (!set || set->Size() == 0)
        throw LM_exception(kErrorServiceNotOffered,
                           "Unable to load hyphenation dictionary: " +
                               MerNoDictionaryMessage("hyphenation patterns",
                                                      userDictionaries->GetLanguage(), provider));
    if (orthography == Orthography::Old)
        hyphenator = std::make_unique<MeridianHyphenKK>();
    else
        hyphenator = std::make_unique<MeridianHyphen>();
    hyphenator->Load(*set->Begin());
}

MeridianHyphenService::~MeridianHyphenService() = default;

void MeridianHyphenService::SetDictionaryUsage(unsigned short newUsage) {
    usage = newUsage;
    dictionaryUse = newUsage;
}

bool MeridianHyphenService::LookUpUserHyphenation(MerWord &word, std::vector<HyphenPoint> &out) {
    word.SetUtf8Form();
    MerWord entry;
    bool found = false;
    for (const UniClamFile &file : dictionaries->GetHyphenationLookupList()) {
        if (file.FindEntry(word, entry)) {
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    const std::size_t first = out.size();
    if (entry.HasNativeForm()) {
        const unsigned char *text = reinterpret_cast<const unsigned char *>(entry.native());
        if (IsStoredMark(text[0]))
            return true; // the user forbade hyphenating the word
        const std::size_t n = std::strlen(entry.native());
        std::size_t slot = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!IsStoredMark(text[i]))
                marks[slot++] = 0;
            else if (slot > 0)
                marks[slot - 1] = text[i];
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (marks[i])
                out.emplace_back(static_cast<std::uint16_t>(i), HyphenMarkKind(marks[i]),
                                 HyphenMarkValue(marks[i]));
        }
    } else {
        utf8Entry = true;
        const MerUnicodeWord pair(entry.unicode());
        const unsigned char *text = reinterpret_cast<const unsigned char *>(pair.utf8());
        if (IsStoredMark(text[0]))
            return true;
        std::size_t slot = 0;
        unsigned units = 0;
        unsigned segment = 0;
        for (std::size_t i = 0; text[i]; ++i) {
            if (IsStoredMark(text[i])) {
                if (slot > 0)
                    marks[slot - 1] = text[i];
                units += segment;
                if (units == 0)
                    continue;
                segment = 0;
                out.emplace_back(static_cast<std::uint16_t>(units - 1), HyphenMarkKind(text[i]),
                                 HyphenMarkValue(text[i]));
            } else {
                marks[slot++] = 0;
                segment += Utf16Units(text[i]);
            }
        }
    }
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].flag = true;
    return out.size() > first;
}

void MeridianHyphenService::GetHyphenationPoints(LM_UniString const &word,
                                                 std::vector<HyphenPoint> &out) {
    out.clear();
    codeOffset = 0;
    std::memset(marks, 0, sizeof marks);
    utf8Entry = false;
    // A word longer than the engine's words has no stored form; the patterns refuse it.
    if (usage != kDictUseMainOnly && word.length() <= kMerMaxWordUnits) {
        bool anyForms = false;
        for (const UniClamFile &file : dictionaries->GetHyphenationLookupList())
            anyForms = anyForms || file.MayHoldWords();
        if (anyForms) {
            MerWord w(word, engineLanguage);
            if (LookUpUserHyphenation(w, out))
                return;
        }
    }
    const MerNativeWord n(word, engineLanguage, false);
    if (n.length() == 0 || usage == kDictUseUserOnly)
        return;
    const MerWordCore core(n.text(), std::strlen(n.text()), engineLanguage);
    codeOffset = core.start();
    std::memset(marks, 0, sizeof marks);
    if (hyphenator->Hyphenate(core.text(), marks) == 0)
        return;
    hyphenator->ApplyRules(core.text(), marks);
    for (std::size_t i = 0; i < core.length(); ++i) {
        if (marks[i])
            out.emplace_back(static_cast<std::uint16_t>(core.start() + i), HyphenMarkKind(marks[i]),
                             HyphenMarkValue(marks[i]));
    }
}

IHyphenWord *MeridianHyphenService::Hyphenate(LM_UniString const &word) {
    if (IsNonWordText(word))
        return new HyphenWord(this);
    std::vector<HyphenPoint> points;
    GetHyphenationPoints(word, points);
    if (points.empty())
        return new HyphenWord(this);
    // The word takes the native form over (and deletes it when it cannot be made); the form
    // is handed over only after the word's memory was had, so it is never lost.
    std::unique_ptr<MerNativeWord> native =
        std::make_unique<MerNativeWord>(word, engineLanguage, false);
    if (utf8Entry)
        return new HyphenWord(this, hyphenator.get(), native.release(), marks, points, word, true,
                              codeOffset);
    return new HyphenWord(this, hyphenator.get(), native.release(), marks, points, codeOffset);
}

MeridianHyphenKKService::MeridianHyphenKKService(
    const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
    IDictionarySet *userDictionaries)
    : MeridianHyphenService(dictionaries, userDictionaries, kDictUseMainAndUser, Orthography::Old) {
}

} // namespace quorlex
