// mkdisplaynames: writes the display-name files "DisplayLanguageNames.<ui>.txt" that the
// library reads for localised language and provider names, from ICU's own locale display
// names. Every language of the library's locale table gets a line per user-interface
// language; the provider names, which ICU cannot know, come from the small table below.
//
//   mkdisplaynames <output-folder> [ui-locale ...]     (default: en_US de_DE fr_FR ja_JP)
//
// The files are UTF-16 little-endian with a byte-order mark; every line is
// "<key>=<name>" in double quotation marks, ended by CR LF.

#include "LanguageLocaleTable.h"
#include "core/DisplayNameTable.h"
#include "tool_support.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char kLanguageKey[] = "$$$/Vemo/DisplayLanguageName/";

// Names ICU has no data for, by user-interface language.
struct FixedName {
    const char *ui;
    const char *key;
    const char *name; // UTF-8
};
// The provider keys are "$$$/Vemo/DisplayProviderName/" + the provider's code.
const FixedName kFixedNames[] = {
    {"en", "$$$/Vemo/DisplayLanguageName/lang_neutral", "All Languages"},
    {"de", "$$$/Vemo/DisplayLanguageName/lang_neutral", "Alle Sprachen"},
    {"fr", "$$$/Vemo/DisplayLanguageName/lang_neutral", "Toutes les langues"},
    {"ja", "$$$/Vemo/DisplayLanguageName/lang_neutral", "すべての言語"},
    {"en", "$$$/Vemo/DisplayProviderName/userdictionaryonly", "User Dictionary Only"},
    {"de", "$$$/Vemo/DisplayProviderName/userdictionaryonly", "Nur Benutzerwörterbücher"},
    {"fr", "$$$/Vemo/DisplayProviderName/userdictionaryonly",
     "Dictionnaires utilisateur uniquement"},
    {"ja", "$$$/Vemo/DisplayProviderName/userdictionaryonly", "ユーザ辞書のみ"},
};

// ICU's name of a locale of the library's form: language and region joined by "_", then
// an orthography variant after "@" or a special field after "+", both given to ICU as its
// variant.
icu::UnicodeString DisplayName(const std::string &locale, const icu::Locale &ui) {
    std::string base = locale, variant, field;
    std::size_t cut = base.find_first_of("@+");
    if (cut != std::string::npos) {
        (base[cut] == '@' ? variant : field) = base.substr(cut + 1);
        base.erase(cut);
    }
    std::string language = base, region;
    cut = base.find('_');
    if (cut != std::string::npos) {
        language = base.substr(0, cut);
        region = base.substr(cut + 1);
    }
    // A special field is shown as ICU shows a variant, with the interface language's own
    // separator, but in its own letter case (ICU upper-cases variants).
    std::string icuVariant = variant.empty() ? field : variant;
    icu::Locale icuLocale(language.c_str(), region.empty() ? nullptr : region.c_str(),
                          icuVariant.empty() ? nullptr : icuVariant.c_str());
    icu::UnicodeString name;
    icuLocale.getDisplayName(ui, name);
    if (!field.empty()) {
        const icu::UnicodeString shown = icu::UnicodeString::fromUTF8(icuLocale.getVariant());
        const int32_t at = name.lastIndexOf(shown);
        if (at >= 0)
            name.replace(at, shown.length(), icu::UnicodeString::fromUTF8(field));
    }
    return name;
}

void PutUnit(std::string &out, char16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

void PutLine(std::string &out, const std::string &key, const icu::UnicodeString &name) {
    icu::UnicodeString line(u"\"");
    line.append(icu::UnicodeString::fromUTF8(key)).append(u'=');
    // A name never holds a line end; one would split the entry.
    for (int32_t i = 0; i < name.length(); ++i) {
        const char16_t unit = name.charAt(i);
        line.append(unit == u'\r' || unit == u'\n' ? u' ' : unit);
    }
    line.append(u"\"\r\n");
    for (int32_t i = 0; i < line.length(); ++i)
        PutUnit(out, line.charAt(i));
}

bool WriteFile(const std::string &folder, const std::string &ui) {
    const icu::Locale uiLocale(ui.c_str());
    std::string bytes;
    PutUnit(bytes, 0xFEFF);
    for (unsigned number = 0; number < quorlex::kLanguageTableSize; ++number) {
        const std::string locale = quorlex::LanguageIdToLocale(number);
        if (locale == "???" || locale == "###" || locale == "lang_neutral")
            continue;
        PutLine(bytes, kLanguageKey + locale, DisplayName(locale, uiLocale));
    }
    const std::string uiLanguage = uiLocale.getLanguage();
    for (const FixedName &fixed : kFixedNames) {
        if (uiLanguage == fixed.ui)
            PutLine(bytes, fixed.key, icu::UnicodeString::fromUTF8(fixed.name));
    }
    const std::string path = folder + "/" + quorlex::DisplayNameTable::FileName(ui);
    std::string error;
    if (!quorlex::tools::WriteFileWhole(path, bytes, error)) {
        std::cerr << "mkdisplaynames: " << error << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::cerr << "usage: mkdisplaynames <output-folder> [ui-locale ...]\n";
        return 2;
    }
    std::vector<std::string> uiLocales(argv + 2, argv + argc);
    if (uiLocales.empty())
        uiLocales = {"en_US", "de_DE", "fr_FR", "ja_JP"};
    for (const std::string &ui : uiLocales) {
        if (ui.empty() || ui.find('/') != std::string::npos) {
            std::cerr << "mkdisplaynames: not a locale name: " << ui << "\n";
            return 2;
        }
        if (!WriteFile(argv[1], ui))
            return 1;
    }
    return 0;
}
