#include "meridian/MeridianHyphenService.h"

#include "IDictionarySet.h"
#include "IProvider.h"
#include "LM_DictUseType.h"
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/HyphenWord.h"
#include "core/NonWordCharacterTable.h"
#include "core/ServiceTypes.h"
#include "engine/base/languages.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/text/codepage.h"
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
#include <mutex>

namespace quorlex {

namespace {

// In a stored entry, bytes 4 to 7 are marks after the character they follow.
bool IsStoredMark(unsigned char byte) { return (byte & 0xFC) == MER_CLAM_MARK_FIRST; }

// UTF-16 units of a UTF-8 byte: a lead byte starts one unit, or two for four-byte sequences.
unsigned Utf16Units(unsigned char byte) {
    // A three-byte character counts 1 + 0 + 0 = 1 unit; a four-byte one counts 2, its surrogate
    // pair.
    if ((byte & 0xC0) == 0x80)
        return 0;
    return byte >= 0xF0 ? 2 : 1;
}

// Units of punctuation (quotes, brackets, dashes, full stops: what the non-word table marks)
// at the start and at the end of a word as a host takes it from running text.
std::size_t LeadingNonWordUnits(const LM_UniString &word) {
    const unsigned char *nonWord = NonWordCharacterTable::Flags();
    const unsigned short *units = word.c_str();
    const std::size_t length = word.length();
    std::size_t n = 0;
    while (n < length && nonWord[units[n]])
        ++n;
    return n;
}

std::size_t TrailingNonWordUnits(const LM_UniString &word, std::size_t lead) {
    const unsigned char *nonWord = NonWordCharacterTable::Flags();
    const unsigned short *units = word.c_str();
    const std::size_t length = word.length();
    std::size_t n = 0;
    while (n + lead < length && nonWord[units[length - 1 - n]])
        ++n;
    return n;
}

// The engine byte of each UTF-16 unit below 256 that the engine writes alone as one byte its
// language's code page holds; 0 for the others, which take the engine's own conversion. The
// engine converts unit by unit, so a word of such units is these bytes. One table per engine
// language, made on first use.
struct NativeBytes {
    std::uint8_t byte[256] = {};
};

const NativeBytes &NativeBytesOf(std::uint32_t language) {
    static NativeBytes tables[MER_LANG_COUNT + 1];
    static std::once_flag made[MER_LANG_COUNT + 1];
    const std::uint32_t at = mer_lang_valid(language) ? language : 0;
    std::call_once(made[at], [at] {
        if (at == 0)
            return;
        for (std::uint16_t unit = 1; unit < 256; ++unit) {
            const std::uint16_t text[2] = {unit, 0};
            char out[8] = {};
            if (mer_u_to_cp(out, text, sizeof out, nullptr, at) == 0 && out[0] && !out[1])
                tables[at].byte[unit] = static_cast<std::uint8_t>(out[0]);
        }
    });
    return tables[at];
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
      utf8Entry(false), codeOffset(0), wordStart(0), wordLength(0), nativeMade(false),
      nativeUnits(0), nativeBytes(0) {
    dictionaryUse = usage;
    nativeText[0] = 0;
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
    // The inherited dictionaryUse mirrors usage, as in the constructor; both have to change
    // together.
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

bool MeridianHyphenService::LookUpUserHyphenation(const unsigned short *units, std::size_t limit,
                                                  std::uint16_t start,
                                                  std::vector<HyphenPoint> &out) {
    // A word longer than the engine's words has no stored form.
    if (usage == kDictUseMainOnly || limit > kMerMaxWordUnits)
        return false;
    bool anyForms = false;
    for (const UniClamFile &file : dictionaries->GetHyphenationLookupList())
        anyForms = anyForms || file.MayHoldWords();
    if (!anyForms)
        return false;
    unsigned short word[kMerMaxWordUnits + 1];
    std::size_t n = 0;
    for (; n < limit && units[n]; ++n)
        word[n] = units[n];
    word[n] = 0;
    MerWord w(word, engineLanguage);
    return LookUpUserHyphenation(w, start, out);
}

void MeridianHyphenService::MakeNativeWord(const unsigned short *units, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && units[n])
        ++n;
    if (n > kMerMaxWordUnits)
        throw LM_exception(kErrorWordTooLong, "The word length exceed MAX_WORD");
    nativeMade = true;
    nativeUnits = n;
    const NativeBytes &table = NativeBytesOf(engineLanguage);
    std::size_t i = 0;
    for (; i < n; ++i) {
        const unsigned short unit = units[i];
        if (unit >= 256 || !table.byte[unit])
            break;
        nativeText[i] = static_cast<char>(table.byte[unit]);
    }
    if (i == n) {
        nativeText[n] = 0;
        nativeBytes = n;
        return;
    }
    // A unit that the table does not give: the word as the engine word of the other layers.
    std::uint16_t source[kMerMaxWordUnits + 1];
    std::memcpy(source, units, n * sizeof(std::uint16_t));
    source[n] = 0;
    const std::uint32_t improper =
        mer_u_to_cp(nativeText, source, sizeof nativeText, nullptr, engineLanguage);
    MerCutToWordLength(nativeText);
    nativeBytes = std::strlen(nativeText);
    if (improper != 0)
        nativeUnits = 0;
}

void MeridianHyphenService::HyphenateBareWord(const unsigned short *units, std::size_t limit,
                                              std::uint16_t start, std::vector<HyphenPoint> &out) {
    if (LookUpUserHyphenation(units, limit, start, out))
        return;
    MakeNativeWord(units, limit);
    if (nativeUnits == 0 || usage == kDictUseUserOnly)
        return;
    const MerWordCore core(nativeText, nativeBytes, engineLanguage);
    codeOffset = core.start();
    // The engine marks the core's characters (at most 63) and nothing after them.
    std::memset(marks, 0, MER_HYPH_MARKS);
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
    Points(word, LeadingNonWordUnits(word), out);
}

void MeridianHyphenService::Points(LM_UniString const &word, std::size_t lead,
                                   std::vector<HyphenPoint> &out) {
    codeOffset = 0;
    std::memset(marks, 0, sizeof marks);
    utf8Entry = false;
    nativeMade = false;
    wordStart = 0;
    wordLength = word.length();
    const std::size_t trail = TrailingNonWordUnits(word, lead);
    if (lead == 0 && trail == 0) {
        HyphenateBareWord(word.c_str(), word.length(), 0, out);
        return;
    }
    // Punctuation around the word (quotes, brackets, a dash, the full stop or comma after it):
    // a form the user stored as it stands decides first; otherwise the word between the
    // punctuation is hyphenated, its points counted in the word as given.
    if (LookUpUserHyphenation(word.c_str(), word.length(), 0, out) || lead + trail == word.length())
        return;
    // Points count in 16 bits: a text longer than that is no word to hyphenate.
    if (word.length() > 0xFFFF)
        throw LM_exception(kErrorWordTooLong, "The word length exceed MAX_WORD");
    utf8Entry = false;
    wordStart = static_cast<std::uint16_t>(lead);
    wordLength = word.length() - lead - trail;
    HyphenateBareWord(word.c_str() + lead, wordLength, wordStart, out);
}

IHyphenWord *MeridianHyphenService::Hyphenate(LM_UniString const &word) {
    // A text of punctuation alone (or none) is no word.
    const std::size_t lead = LeadingNonWordUnits(word);
    if (lead == word.length())
        return new HyphenWord(this);
    wordPoints.clear();
    Points(word, lead, wordPoints);
    if (wordPoints.empty())
        return new HyphenWord(this);
    // The engine form of the word the points belong to: made by the patterns' road, or now
    // when a user's stored form decided.
    const bool inside = wordStart > 0 || wordLength < word.length();
    if (!nativeMade)
        MakeNativeWord(word.c_str() + wordStart, wordLength);
    if (utf8Entry)
        return new HyphenWord(this, hyphenator.get(), nativeText, nativeUnits, engineLanguage,
                              marks, wordPoints, codeOffset, &word, true, 0);
    return new HyphenWord(this, hyphenator.get(), nativeText, nativeUnits, engineLanguage, marks,
                          wordPoints, codeOffset, inside ? &word : nullptr, false, wordStart);
}

// Differs from the base service in the hyphenator it creates, and starts with both main and user
// dictionaries in use.
MeridianHyphenKKService::MeridianHyphenKKService(
    const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
    IDictionarySet *userDictionaries)
    : MeridianHyphenService(dictionaries, userDictionaries, kDictUseMainAndUser, Orthography::Old) {
}

} // namespace quorlex
