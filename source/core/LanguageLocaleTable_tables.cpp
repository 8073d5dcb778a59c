// Locale names of the language numbers 0 to 221: row n names LanguageIndex n.
#include "LanguageLocaleTable.h"

namespace quorlex {

// The position of a name is its number, so inserting, removing or moving a row changes what
// existing language numbers mean. The number at the end of a line is that of its first name:
// "he_IL" is 30 + 5 = 35 and "hy_AM" is 144 + 2 = 146, both of which LinguisticManager.cpp holds
// as constants. A repeated name resolves to its first row, so looking up "###" gives 51. Each
// entry needs a name: too few initialisers would leave null pointers at the end, and LocaleNumbers
// builds a std::string from each entry.
const char *const LanguageLocaleTable[kLanguageTableSize] = {
    "???",        "lang_neutral", "en_US",      "de_DE",      "fr_FR",      "es_ES",         // 0
    "it_IT",      "en_GB",        "sv_SE",      "da_DK",      "nb_NO",      "nl_NL",         // 6
    "pt_PT",      "pt_BR",        "fr_CA",      "de_CH",      "nn_NO",      "fi_FI",         // 12
    "ca_ES",      "ru_RU",        "uk_UA",      "bg_BG",      "sr_YU",      "cs_CZ",         // 18
    "pl_PL",      "ro_RO",        "el_GR",      "tr_TR",      "is_IS",      "hu_HU",         // 24
    "en_CA",      "sk_SK",        "ar_AE",      "hr_HR",      "et_EE",      "he_IL",         // 30
    "lv_LV",      "lt_LT",        "sl_SI",      "th_TH",      "vi_VN",      "de",            // 36
    "de_DE@1901", "de_DE@1996",   "de_DE@2006", "nl_NL@1995", "nl_NL@2005", "de_CH@1901",    // 42
    "de_CH@1996", "de_CH@2006",   "pt_BR@ORTH", "###",        "###",        "###",           // 48
    "###",        "###",          "###",        "###",        "###",        "###",           // 54
    "zh_TW",      "zh_CN",        "ja_JP",      "ko_KR",      "fa_FA",      "af_ZA",         // 60
    "am_ET",      "ar_SA",        "ar_BH",      "ar_DZ",      "ar_EG",      "ar_IQ",         // 66
    "ar_JO",      "ar_KW",        "ar_LB",      "ar_LY",      "ar_MA",      "ar_OM",         // 72
    "ar_QA",      "ar_SY",        "ar_TN",      "ar_YE",      "arn_CL",     "as_IN",         // 78
    "az_AZ",      "ba_RU",        "be_BY",      "bn_IN",      "bn_BD",      "bo_CN",         // 84
    "br_FR",      "bs_BA",        "co_FR",      "cy_GB",      "de_AT",      "de_LI",         // 90
    "de_LU",      "dsb_DE",       "dv_MV",      "en_BZ",      "en_CB",      "en_IE",         // 96
    "en_IN",      "en_JM",        "en_MY",      "en_NZ",      "en_PH",      "en_SG",         // 102
    "en_TT",      "en_ZA",        "en_ZW",      "es_AR",      "es_BO",      "es_CL",         // 108
    "es_CO",      "es_CR",        "es_DO",      "es_EC",      "es_GT",      "es_HN",         // 114
    "es_MX",      "es_NI",        "es_PA",      "es_PE",      "es_PR",      "es_PY",         // 120
    "es_SV",      "es_US",        "es_UY",      "es_VE",      "eu_ES",      "fa_IR",         // 126
    "fil_PH",     "fo_FO",        "fr_BE",      "fr_CH",      "fr_LU",      "fr_MC",         // 132
    "fy_NL",      "ga_IE",        "gl_ES",      "gsw_FR",     "gu_IN",      "ha_NG",         // 138
    "hi_IN",      "hr_BA",        "hy_AM",      "id_ID",      "ig_NG",      "ii_CN",         // 144
    "it_CH",      "iu_CA",        "ka_GE",      "kk_KZ",      "kl_GL",      "km_KH",         // 150
    "kn_IN",      "kok_IN",       "ky_KG",      "lb_LU",      "lo_LA",      "mi_NZ",         // 156
    "mk_MK",      "ml_IN",        "mn_CN",      "mn_MN",      "moh_CA",     "mr_IN",         // 162
    "ms_BN",      "ms_MY",        "mt_MT",      "ne_NP",      "nl_BE",      "nso_ZA",        // 168
    "oc_FR",      "or_IN",        "pa_IN",      "prs_AF",     "ps_AF",      "qut_GT",        // 174
    "quz_BO",     "quz_EC",       "quz_PE",     "rm_CH",      "rw_RW",      "sa_IN",         // 180
    "sah_RU",     "se_FI",        "sms_FI",     "smn_FI",     "se_NO",      "smj_NO",        // 186
    "sma_NO",     "se_SE",        "smj_SE",     "sma_SE",     "si_LK",      "sq_AL",         // 192
    "sr_BA",      "sr_CS",        "sv_FI",      "sw_KE",      "syr_SY",     "ta_IN",         // 198
    "te_IN",      "tg_TJ",        "tk_TM",      "tn_ZA",      "tt_RU",      "tzm_DZ",        // 204
    "ug_CN",      "ur_PK",        "uz_UZ",      "wen_DE",     "wo_SN",      "xh_ZA",         // 210
    "yo_NG",      "zh_HK",        "zh_MO",      "zh_SG",      "zu_ZA",      "en_US+Medical", // 216
};

} // namespace quorlex
