// langnames: prints the display names of a few languages in a few user-interface languages,
// read from the display-name files below a shared data folder.
#include "LM_UniString.h"
#include "core/ProviderManager.h"

#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

using namespace quorlex;

int main(int argc, char **argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::cerr << "usage: langnames <shared-data-folder>\n"
                     "Prints language display names from <folder>/LanguageNames2 or "
                     "<folder>/LanguageNames.\n";
        return argc == 2 ? 0 : 2;
    }
    ProviderManager *registry = ProviderManager::GetInstance();
    registry->SetRootFolder(FileURL(argv[1]));
    const char *codes[] = {"de_DE", "fr_FR", "ja_JP", "de_DE@1901", "en_US+Medical"};
    for (const char *ui : {"en_US", "de_DE", "fr_FR", "ja_JP"}) {
        std::cout << "  " << ui << ":";
        for (const char *code : codes) {
            try {
                std::cout << "  " << registry->LookupDisplayName(code, ui, 0) << ";";
            } catch (const std::runtime_error &e) {
                std::cout << "  (" << e.what() << ")";
            }
        }
        std::cout << "\n";
    }
    ProviderManager::Terminate();
    return 0;
}
