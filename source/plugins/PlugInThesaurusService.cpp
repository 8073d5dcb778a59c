#include "plugins/PlugInThesaurusService.h"

#include "core/ProviderManager.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInText.h"
#include "plugins/PlugInThesaurusWord.h"

#include <algorithm>
#include <vector>

namespace quorlex {

namespace {

// Meanings are read from the plug-in's enumerator this many at a time.
constexpr unsigned kEntriesPerNext = 2;

// Frees everything a delivered record points to, each block once.
void FreeEntry(QVPThesaurusEntry &entry) noexcept {
    if (entry.groups) {
        for (std::uint32_t g = 0; g < entry.groupCount; ++g) {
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
    CheckPlugInResult(thesaurus->Initialize(locale.c_str()), kPlugInInitThesaurus);
}

PlugInThesaurusService::~PlugInThesaurusService() = default;

IThesaurusWord *PlugInThesaurusService::LookUp(LM_UniString const &word) {
    std::vector<PlugInThesaurusMeaning> meanings;
    IEnumQVPThesaurusEntry *given = nullptr;
    if (thesaurus->Lookup(word.c_str(), static_cast<unsigned>(word.length()), &given) >= 0 &&
        given) {
        const boost::intrusive_ptr<IEnumQVPThesaurusEntry> entries(given);
        for (;;) {
            QVPThesaurusEntry records[kEntriesPerNext] = {};
            unsigned fetched = 0;
            const HRESULT next = entries->Next(kEntriesPerNext, records, &fetched);
            fetched = std::min(fetched, kEntriesPerNext);
            const DeliveredEntries delivered{records, fetched};
            for (unsigned i = 0; i < fetched; ++i)
                meanings.push_back(CopyEntry(records[i]));
            if (next != S_OK || fetched == 0)
                break;
        }
    }
    if (meanings.empty())
        return nullptr;
    return new PlugInThesaurusWord(word, std::move(meanings));
}

void PlugInThesaurusService::GetSuggestions(LM_UniString const &, std::vector<LM_UniString> &out) {
    out.clear();
}

} // namespace quorlex
