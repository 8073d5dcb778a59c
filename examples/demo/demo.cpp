// Example host: uses only the exported interface of libquorlex.so.
// Usage: demo <data-folder> <sample-text> (both are not used yet).
#include "ITokenizer.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"

#include <functional>
#include <iostream>
#include <string>

using namespace quorlex;

namespace {

void PrintFolder(const char *what, const std::function<FileURL()> &get) {
    std::cout << "  " << what << ": ";
    try {
        std::cout << get().GetPath() << "\n";
    } catch (const LM_exception &e) {
        std::cout << "(" << e.ErrorCode() << " " << e.what() << ")\n";
    }
}

// Splits a short multilingual sample into tokens, one line per language.
void PrintTokens(std::ostream &out) {
    struct Sample {
        const char *locale;
        const char *utf8;
    };
    const Sample samples[] = {
        {"en_US", "The well-known fox jumps over the lazy dog. Really?"},
        {"de_DE", "Die Donaudampfschiffahrt f\xC3\xA4hrt, oder nicht!"},
        {"fr_FR", "L'\xC3\xA9t\xC3\xA9 est arriv\xC3\xA9, enfin."},
        {"th_TH", "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97"
                  "\xE0\xB8\xA2\xE0\xB8\x87\xE0\xB9\x88\xE0\xB8\xB2\xE0\xB8\xA2"},
        {"km_KH",
         "\xE1\x9E\x81\xE1\x9F\x92\xE1\x9E\x89\xE1\x9E\xBB\xE1\x9F\x86\xE2\x80\x8B"
         "\xE1\x9E\x9F\xE1\x9F\x92\xE1\x9E\x9A\xE1\x9E\xA1\xE1\x9E\xB6\xE1\x9E\x89\xE1\x9F\x8B"},
        {"ja_JP", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD"
                  "\xE3\x82\xB9\xE3\x83\x88\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82"},
    };
    out << "\nTokens:\n";
    for (const Sample &s : samples) {
        const LM_UniString text(s.utf8);
        ITokenizer *tokenizer = nullptr;
        try {
            tokenizer = ITokenizer::createInstance(s.locale);
            tokenizer->SetText(text.c_str(), unsigned(text.length()));
            out << "  " << s.locale << ":";
            TokenRange range;
            while (tokenizer->NextToken(range))
                out << " [" << tokenizer->GetTokenText(range) << "]";
            out << "\n";
        } catch (const LM_exception &e) {
            out << "  " << s.locale << ": error " << e.ErrorCode() << " " << e.what() << "\n";
        }
        if (tokenizer)
            tokenizer->Release();
    }
}

} // namespace

int main(int, char **) {
    std::cout << "quorlex demo\n\nFolders:\n";
    PrintFolder("system application support", GetSystemApplicationSupportFolder);
    PrintFolder("shared data root", GetDefaultRootFolder);
    PrintFolder("display names",
                [] { return GetLanguageNamesFolder(GetDefaultRootFolder(), true); });
    PrintFolder("providers", [] { return GetProvidersFolder(GetDefaultRootFolder(), nullptr); });
    PrintFolder("user dictionaries", [] { return GetUserLinguisticsFolder(true); });

    std::cout << "\nLanguages:\n";
    for (LanguageIndex n : {1, 2, 3, 41, 44, 62, 221, 222})
        std::cout << "  " << n << " = " << LanguageIdToLocale(n) << "\n";
    for (const char *name : {"fr_FR", "de_CH@1996", "pt_BR@ORTH", "xx_XX"})
        std::cout << "  " << name << " = " << LocaleToLanguageId(name) << "\n";
    std::cout << "  bare de = " << BareLanguageToLocale("de") << "\n";

    LM_UniString word("Stra\xC3\x9F"
                      "e");
    std::cout << "\nA string of " << word.length() << " UTF-16 units: " << word << "\n";
    PrintTokens(std::cout);
    return 0;
}
