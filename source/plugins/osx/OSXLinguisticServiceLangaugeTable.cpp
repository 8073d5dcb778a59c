#include "plugins/osx/OSXLinguisticServiceLangaugeTable.h"

#include <cstddef>

namespace quorlex {

namespace {

struct LanguageCode {
    unsigned short language; // LanguageIndex
    OrthovaneString code;
};

// A constant text over a UTF-16 literal.
template <std::size_t N> OrthovaneString Code(const char16_t (&units)[N]) {
    return OrthovaneString{reinterpret_cast<const uint16_t *>(units), OrthovaneIndex(N - 1),
                           nullptr};
}

// Made on first use, so that a table asked for while another file starts up finds them.
const std::vector<LanguageCode> &LanguageCodes() {
    // en_US, de_DE, fr_FR, es_ES, it_IT, en_GB, sv_SE, nl_NL, pt_PT, pt_BR.
    static const std::vector<LanguageCode> languages = {
        {2, Code(u"en")},  {3, Code(u"de")},     {4, Code(u"fr")}, {5, Code(u"es")},
        {6, Code(u"it")},  {7, Code(u"en_GB")},  {8, Code(u"sv")}, {11, Code(u"nl")},
        {12, Code(u"pt")}, {13, Code(u"pt_BR")},
    };
    return languages;
}

const uint16_t kNoUnits[1] = {0};
const OrthovaneString kNoCode = {kNoUnits, 0, nullptr};

} // namespace

OSXLinguisticServiceLangaugeTable *OSXLinguisticServiceLangaugeTable::GetInstance() {
    // Made once, also when several threads ask at once; never deleted, so that services
    // still running at unload find it.
    static OSXLinguisticServiceLangaugeTable *table = new OSXLinguisticServiceLangaugeTable();
    return table;
}

OSXLinguisticServiceLangaugeTable::OSXLinguisticServiceLangaugeTable() {
    for (const LanguageCode &entry : LanguageCodes())
        codes.emplace(entry.language, &entry.code);
}

bool OSXLinguisticServiceLangaugeTable::HasLanguage(unsigned short language) const {
    return codes.count(language) != 0;
}

OrthovaneStringRef
OSXLinguisticServiceLangaugeTable::GetLanguageCode(unsigned short language) const {
    auto found = codes.find(language);
    return found == codes.end() ? &kNoCode : found->second;
}

void OSXLinguisticServiceLangaugeTable::AppendLanguages(std::vector<unsigned short> &out) const {
    for (const auto &entry : codes)
        out.push_back(entry.first);
}

} // namespace quorlex
