// The legacy folder codes and their locales, in the order of the legacy table.

#include "userdict/LegacyLanguageCodes.h"

namespace quorlex {

// Pairs each folder code with one locale; the lookups in both directions are built from these
// rows. Codes and locales must each stay unique, since the maps keep the first of two equal keys,
// and the rows must fill the declared count, or null pointers would remain.
const LegacyLanguageCode kLegacyLanguageCodes[kLegacyLanguageCodeCount] = {
    {"all", "lang_neutral"}, {"eng", "en_US"}, {"grm", "de_DE"}, {"frn", "fr_FR"}, {"spn", "es_ES"},
    {"itl", "it_IT"},        {"brt", "en_GB"}, {"swd", "sv_SE"}, {"dan", "da_DK"}, {"nrw", "nb_NO"},
    {"prt", "pt_PT"},        {"brz", "pt_BR"}, {"sgr", "de_CH"}, {"nyn", "nn_NO"}, {"fin", "fi_FI"},
    {"ctl", "ca_ES"},        {"rus", "ru_RU"}, {"bul", "bg_BG"}, {"cze", "cs_CZ"}, {"pol", "pl_PL"},
    {"rum", "ro_RO"},        {"gre", "el_GR"}, {"tur", "tr_TR"}, {"hun", "hu_HU"}, {"cfr", "fr_CA"},
    {"can", "en_CA"},        {"slo", "sk_SK"}, {"hrv", "hr_HR"}, {"est", "et_EE"}, {"lav", "lv_LV"},
    {"lit", "lt_LT"},        {"slv", "sl_SI"}, {"ara", "ar_AE"}, {"heb", "he_IL"}, {"dut", "nl_NL"},
};

} // namespace quorlex
