#pragma once
// OSXLinguisticServiceLangaugeTable: the languages of the operating system's spell checker,
// from the library's language number to the code that the checker understands ("en", "de",
// "en_GB", ...). The table is made once and never changes; any thread may read it.

#include "Orthovane/Orthovane.h"

#include <map>
#include <vector>

namespace quorlex {

class OSXLinguisticServiceLangaugeTable {
public:
    // The table, made on first use and kept until the library unloads.
    static OSXLinguisticServiceLangaugeTable *GetInstance();

    bool HasLanguage(unsigned short language) const;
    // The checker's code of the language (a constant text), or the empty text when the table
    // lacks the language.
    OrthovaneStringRef GetLanguageCode(unsigned short language) const;
    // Appends the table's languages in ascending order.
    void AppendLanguages(std::vector<unsigned short> &out) const;

private:
    OSXLinguisticServiceLangaugeTable();
    OSXLinguisticServiceLangaugeTable(const OSXLinguisticServiceLangaugeTable &) = delete;
    OSXLinguisticServiceLangaugeTable &
    operator=(const OSXLinguisticServiceLangaugeTable &) = delete;

    std::map<unsigned short, OrthovaneStringRef> codes;
};

} // namespace quorlex
