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

// Units of punctuation (quotes, brackets, dashes, full stops: what the non-word table marks)
// at the start and at the end of a word as a host takes it from running text.
std::size_t LeadingNonWordUnits(const LM_UniString &word) {
    std::size_t n = 0;
    while (n < word.length() && NonWordCharacterTable::IsNonWord(word.c_str()[n]))
        ++n;
    return n;
}

std::size_t TrailingNonWordUnits(const LM_UniString &word, std::size_t lead) {
    std::size_t n = 0;
    while (n + lead < word.length() &&
           NonWordCharacterTable::IsNonWord(word.c_str()[word.length() - 1 - n]))
        ++n;
    return n;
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
      utf8Entry(false), codeOffset(0), wordStart(0), wordLength(0) {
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

bool MeridianHyphenService::LookUpUserHyphenation(MerWord &word, std::uint16_t start,
                                                  std::vector<HyphenPoint> &out) {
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
                out.emplace_back(static_cast<std::uint16_t>(start + i), HyphenMarkKind(marks[i]),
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
                out.emplace_back(static_cast<std::uint16_t>(start + units - 1),
                                 HyphenMarkKind(text[i]), HyphenMarkValue(text[i]));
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

bool MeridianHyphenService::LookUpUserHyphenation(LM_UniString const &word, std::uint16_t start,
                                                  std::vector<HyphenPoint> &out) {
    // A word longer than the engine's words has no stored form.
    if (usage == kDictUseMainOnly || word.length() > kMerMaxWordUnits)
        return false;
    bool anyForms = false;
    for (const UniClamFile &file : dictionaries->GetHyphenationLookupList())
        anyForms = anyForms || file.MayHoldWords();
    if (!anyForms)
        return false;
    MerWord w(word, engineLanguage);
    return LookUpUserHyphenation(w, start, out);
}

void MeridianHyphenService::HyphenateBareWord(LM_UniString const &word, std::uint16_t start,
                                              std::vector<HyphenPoint> &out) {
    if (LookUpUserHyphenation(word, start, out))
        return;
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
            out.emplace_back(static_cast<std::uint16_t>(start + core.start() + i),
                             HyphenMarkKind(marks[i]), HyphenMarkValue(marks[i]));
    }
}

void MeridianHyphenService::GetHyphenationPoints(LM_UniString const &word,
                                                 std::vector<HyphenPoint> &out) {
    out.clear();
    codeOffset = 0;
    std::memset(marks, 0, sizeof marks);
    utf8Entry = false;
    wordStart = 0;
    wordLength = word.length();
    const std::size_t lead = LeadingNonWordUnits(word);
    const std::size_t trail = TrailingNonWordUnits(word, lead);
    if (lead == 0 && trail == 0) {
        HyphenateBareWord(word, 0, out);
        return;
    }
    // Punctuation around the word (quotes, brackets, a dash, the full stop or comma after it):
    // a form the user stored as it stands decides first; otherwise the word between the
    // punctuation is hyphenated, its points counted in the word as given.
    if (LookUpUserHyphenation(word, 0, out) || lead + trail == word.length())
        return;
    // Points count in 16 bits: a text longer than that is no word to hyphenate.
    if (word.length() > 0xFFFF)
        throw LM_exception(kErrorWordTooLong, "The word length exceed MAX_WORD");
    utf8Entry = false;
    wordStart = static_cast<std::uint16_t>(lead);
    wordLength = word.length() - lead - trail;
    HyphenateBareWord(LM_UniString(word.c_str() + lead, wordLength), wordStart, out);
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
    const bool inside = wordStart > 0 || wordLength < word.length();
    std::unique_ptr<MerNativeWord> native = std::make_unique<MerNativeWord>(
        inside ? LM_UniString(word.c_str() + wordStart, wordLength) : word, engineLanguage, false);
    if (utf8Entry)
        return new HyphenWord(this, hyphenator.get(), native.release(), marks, points, word, true,
                              codeOffset);
    if (inside)
        return new HyphenWord(this, hyphenator.get(), native.release(), marks, points, codeOffset,
                              word, wordStart);
    return new HyphenWord(this, hyphenator.get(), native.release(), marks, points, codeOffset);
}

MeridianHyphenKKService::MeridianHyphenKKService(
    const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
    IDictionarySet *userDictionaries)
    : MeridianHyphenService(dictionaries, userDictionaries, kDictUseMainAndUser, Orthography::Old) {
}

} // namespace quorlex
