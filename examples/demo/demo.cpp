// Example host: uses only the exported interface of libquorlex.so.
// Usage: demo <data-folder> <sample-text> (both are not used yet).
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
    return 0;
}
