#include "plugins/PlugInThesaurusService.h"

#include "core/ProviderManager.h"
#include "plugins/PlugInEnumeration.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInText.h"
#include "plugins/PlugInThesaurusWord.h"

#include <algorithm>
#include <vector>

namespace quorlex {

namespace {

// Meanings are read from the plug-in's enumerator this many at a time.
constexpr unsigned kEntriesPerNext = 2;

// A record whose counts are past the limit is not read: its counts cannot be honest.
bool CountsFit(const QVPThesaurusEntry &entry) {
    if (entry.groupCount > kMaxPlugInEnumeratedItems)
        return false;
    for (std::uint32_t g = 0; entry.groups && g < entry.groupCount; ++g) {
        if (entry.groups[g].stringCount > kMaxPlugInEnumeratedItems)
            return false;
    }
    return true;
}

// Frees everything a delivered record points to, each block once (of a record whose counts do
// not fit, only the blocks it points to directly).
void FreeEntry(QVPThesaurusEntry &entry) noexcept {
    if (entry.groups) {
        const bool readable = CountsFit(entry);
        for (std::uint32_t g = 0; readable && g < entry.groupCount; ++g) {
            QVPThesaurusMeaning &group = entry.groups[g];
            if (!group.strings)
                continue;
            for (std::uint32_t s = 0; s < group.stringCount; ++s)
                SysFreeString(group.strings[s]);
            delete[] group.strings;
        }
        delete[] entry.groups;
    }
    SysFreeString(entry.first);
    SysFreeString(entry.second);
    SysFreeString(entry.third);
    entry = QVPThesaurusEntry();
}

// The records one Next delivered: what they point to passes to the library, and is freed as
// the holder goes, also when copying them fails.
struct DeliveredEntries {
    QVPThesaurusEntry *records;
    unsigned count;
    ~DeliveredEntries() {
        for (unsigned i = 0; i < count; ++i)
            FreeEntry(records[i]);
    }
};

PlugInThesaurusMeaning CopyEntry(const QVPThesaurusEntry &entry) {
    PlugInThesaurusMeaning meaning;
    if (entry.groups) {
        for (std::uint32_t g = 0; g < entry.groupCount; ++g) {
            const QVPThesaurusMeaning &group = entry.groups[g];
            PlugInWordGroup copy{group.kind, {}};
            if (group.strings) {
                copy.words.reserve(group.stringCount);
                for (std::uint32_t s = 0; s < group.stringCount; ++s)
                    copy.words.push_back(TextOfPlugInString(group.strings[s]));
            }
            meaning.groups.push_back(std::move(copy));
        }
    }
    meaning.first = TextOfPlugInString(entry.first);
    meaning.second = TextOfPlugInString(entry.second);
    meaning.third = TextOfPlugInString(entry.third);
    return meaning;
}

} // namespace

PlugInThesaurusService::PlugInThesaurusService(
    IProvider *provider_, boost::intrusive_ptr<IQVPThesaurus> const &thesaurus_,
    std::string const &locale_)
    : ThesaurusService(provider_), thesaurus(thesaurus_),
      language(ProviderManager::Instance().GetLanguageIndex(locale_)), locale(locale_) {
    CallPlugInChecked(kPlugInInitThesaurus, [&] { return thesaurus->Initialize(locale.c_str()); });
}

PlugInThesaurusService::~PlugInThesaurusService() = default;

IThesaurusWord *PlugInThesaurusService::LookUp(LM_UniString const &word) {
    std::vector<PlugInThesaurusMeaning> meanings;
    IEnumQVPThesaurusEntry *given = nullptr;
    if (CallPlugIn(kPlugInLookup,
                   [&] {
                       return thesaurus->Lookup(word.c_str(), static_cast<unsigned>(word.length()),
                                                &given);
                   }) >= 0 &&
        given) {
        // The enumerator carries no reference: the library holds one while it reads.
        CallPlugIn(kPlugInLookup, [&] { return given->AddRef(); });
        const boost::intrusive_ptr<IEnumQVPThesaurusEntry> entries(given, false);
        ReadPlugInEnumeration<QVPThesaurusEntry, kEntriesPerNext>(
            kPlugInLookup,
            [&](unsigned count, QVPThesaurusEntry *records, unsigned *fetched) {
                return entries->Next(count, records, fetched);
            },
            [&](QVPThesaurusEntry *records, unsigned fetched) {
                const DeliveredEntries delivered{records, fetched};
                for (unsigned i = 0; i < fetched; ++i) {
                    if (!CountsFit(records[i]))
                        throw EnumerationTooLong(kPlugInLookup);
                    meanings.push_back(CopyEntry(records[i]));
                }
            });
    }
    if (meanings.empty())
        return nullptr;
    return new PlugInThesaurusWord(word, std::move(meanings));
}

void PlugInThesaurusService::GetSuggestions(LM_UniString const &, std::vector<LM_UniString> &out) {
    out.clear();
}

} // namespace quorlex
