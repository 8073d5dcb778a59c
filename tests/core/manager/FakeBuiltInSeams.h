#pragma once
// Registry loading steps for tests whose built-in provider is a fake: the fake (made by the
// given function when the registry loads), the language table of the given numbers with their
// locale names and no variants, no operating-system framework, and no plug-ins.

#include "IServiceFactory.h"
#include "LanguageLocaleTable.h"
#include "core/ProviderLoadSeams.h"

#include <functional>
#include <vector>

namespace quorlex::test {

inline ProviderLoadSeams FakeBuiltInSeams(std::function<IServiceFactory *()> builtIn,
                                          std::vector<unsigned short> languages) {
    ProviderLoadSeams seams = DefaultProviderLoadSeams();
    seams.getMeridianProvider = std::move(builtIn);
    seams.getMeridianLanguageTables = [languages](std::map<unsigned short, std::string> &names,
                                                  std::map<std::string, unsigned short> &numbers,
                                                  LanguageAliasTable &aliases) {
        aliases.clear();
        for (unsigned short number : languages) {
            names[number] = LanguageIdToLocale(number);
            numbers[LanguageIdToLocale(number)] = number;
        }
    };
    seams.spellCheckFrameworkFound = [] { return false; };
    seams.loadPlugIns = [](std::list<IProvider *> &, const FileURL &, bool) {};
    return seams;
}

} // namespace quorlex::test
