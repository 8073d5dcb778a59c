#pragma once
// OSXLinguisticServiceLangaugeTable: the languages of the operating system's spell checker,
// from the library's language number to the code that the checker understands ("en", "de",
// "en_GB", ...). The table is made once and never changes; any thread may read it.

#include "Orthovane/Orthovane.h"

#include <array>
#include <cstddef>
#include <vector>

namespace quorlex {

class OSXLinguisticServiceLangaugeTable {
public:
    // How many languages the checker has.
    static constexpr std::size_t kLanguageCount = 10;

    // The table, made on first use (exactly once when threads race). It has nothing to tear
    // down, so it stays usable until the process ends, also for services still running while
    // the library unloads.
    static OSXLinguisticServiceLangaugeTable *GetInstance();

    bool HasLanguage(unsigned short language) const;
    // The checker's code of the language (a constant text), or the empty text when the table
    // lacks the language.
    OrthovaneStringRef GetLanguageCode(unsigned short language) const;
    // Appends the table's languages in ascending order.
    void AppendLanguages(std::vector<unsigned short> &out) const;

private:
    struct Entry {
        unsigned short language; // LanguageIndex
        OrthovaneString code;
    };

    OSXLinguisticServiceLangaugeTable();
    OSXLinguisticServiceLangaugeTable(const OSXLinguisticServiceLangaugeTable &) = delete;
    OSXLinguisticServiceLangaugeTable &
    operator=(const OSXLinguisticServiceLangaugeTable &) = delete;

    const Entry *Find(unsigned short language) const;

    // In ascending order of the language number.
    std::array<Entry, kLanguageCount> entries;
};

} // namespace quorlex
