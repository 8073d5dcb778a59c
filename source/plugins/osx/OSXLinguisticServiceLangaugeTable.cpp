/*
 * Translates the library's language numbers into the codes the system checker takes. The single
 * table is built from a fixed list of locale names, sorted by language number and then only read,
 * so look-ups need no lock. The code strings it hands out point to constants or into the table and
 * are valid until the process ends.
 */
#include "plugins/osx/OSXLinguisticServiceLangaugeTable.h"

#include "LanguageLocaleTable.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace quorlex {

namespace {

struct LocaleCode {
    const char *locale;
    const char16_t *code;
};

// The checker's languages by the library's locale names.
const LocaleCode kLocaleCodes[OSXLinguisticServiceLangaugeTable::kLanguageCount] = {
    {"en_US", u"en"},    {"de_DE", u"de"}, {"fr_FR", u"fr"}, {"es_ES", u"es"}, {"it_IT", u"it"},
    {"en_GB", u"en_GB"}, {"sv_SE", u"sv"}, {"nl_NL", u"nl"}, {"pt_PT", u"pt"}, {"pt_BR", u"pt_BR"},
};

// A constant text over a UTF-16 literal.
OrthovaneString Code(const char16_t *units) {
    // The length leaves out the terminating zero: u"en" gives 2 and u"en_GB" gives 5. The units
    // are not copied, so only text that lives as long as the table, such as a literal, may be
    // passed.
    return OrthovaneString{reinterpret_cast<const uint16_t *>(units),
                           OrthovaneIndex(std::char_traits<char16_t>::length(units)), nullptr};
}

// Gives the empty code a real address, so that its units pointer is not null even though its
// length is 0.
const uint16_t kNoUnits[1] = {0};
const OrthovaneString kNoCode = {kNoUnits, 0, nullptr};

} // namespace

OSXLinguisticServiceLangaugeTable *OSXLinguisticServiceLangaugeTable::GetInstance() {
    // Adding a member with a destructor, such as a std::vector, stops the build here, since the
    // table would then be destroyed at exit while services might still read it.
    static_assert(std::is_trivially_destructible<OSXLinguisticServiceLangaugeTable>::value,
                  "a table that is never torn down");
    static OSXLinguisticServiceLangaugeTable table;
    return &table;
}

OSXLinguisticServiceLangaugeTable::OSXLinguisticServiceLangaugeTable() {
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        entries[i] = Entry{LocaleToLanguageId(kLocaleCodes[i].locale), Code(kLocaleCodes[i].code)};
    // The rows above may stand in any order; this sort is what makes AppendLanguages give
    // ascending numbers.
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.language < b.language; });
}

const OSXLinguisticServiceLangaugeTable::Entry *
OSXLinguisticServiceLangaugeTable::Find(unsigned short language) const {
    for (const Entry &entry : entries) {
        // The second test keeps kLanguageUnknown from ever matching, even if an entry should hold
        // that number.
        if (entry.language == language && language != kLanguageUnknown)
            return &entry;
    }
    return nullptr;
}

bool OSXLinguisticServiceLangaugeTable::HasLanguage(unsigned short language) const {
    return Find(language) != nullptr;
}

OrthovaneStringRef
OSXLinguisticServiceLangaugeTable::GetLanguageCode(unsigned short language) const {
    const Entry *entry = Find(language);
    // Never null, so callers can pass the result on without a test; an unlisted language shows
    // only as a text of length 0.
    return entry ? &entry->code : &kNoCode;
}

void OSXLinguisticServiceLangaugeTable::AppendLanguages(std::vector<unsigned short> &out) const {
    for (const Entry &entry : entries)
        out.push_back(entry.language);
}

} // namespace quorlex
