/*
 * Keeps one process-wide object with the spelling languages' names and numbers, filled once, and
 * the orthography aliases, which grow with each scan. The two parts have separate locks, so
 * filling one never waits for the other.
 */
#include "meridian/MeridianLanguageTables.h"

#include "LanguageLocaleTable.h"

namespace quorlex {

namespace {

// Brazilian files of this orthography make no alias for "pt_BR".
const char kOrthographyWithoutAlias[] = "ORTH";

} // namespace

MeridianLanguageTables &MeridianLanguageTables::Get() {
    static MeridianLanguageTables tables;
    return tables;
}

void MeridianLanguageTables::Fill(const std::vector<unsigned short> &spellingLanguages) {
    std::lock_guard<std::mutex> guard(fillLock);
    if (filled.load(std::memory_order_relaxed))
        return;
    for (unsigned short number : spellingLanguages) {
        const std::string name = LanguageIdToLocale(number);
        // emplace keeps the first entry: if two numbers share a locale name, the name leads to the
        // earlier one.
        names.emplace(number, name);
        numbers.emplace(name, number);
    }
    // Stored last, with release, so a thread that sees IsFilled true also sees both maps complete.
    filled.store(true, std::memory_order_release);
}

void MeridianLanguageTables::AddAliases(const std::vector<MeridianAliasEntry> &entries) {
    std::lock_guard<std::mutex> guard(aliasLock);
    for (const MeridianAliasEntry &entry : entries) {
        const auto found = aliases.find(entry.base);
        if (found == aliases.end()) {
            if (!entry.variant.empty() && entry.variant != kOrthographyWithoutAlias)
                aliases[entry.base] = LanguageAlias{entry.variant, entry.language};
        } else if (!found->second.variant.empty() &&
                   (entry.variant.empty() || entry.variant > found->second.variant)) {
            // With "1901" stored, "1996" replaces it as the greater string; an empty variant then
            // replaces that and ends further changes.
            found->second = LanguageAlias{entry.variant, entry.language};
        }
    }
}

} // namespace quorlex
