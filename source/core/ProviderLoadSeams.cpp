/*
 * Keeps the process's current and default tables of provider loading steps in one slot, to which
 * the public functions forward. Until defaults are installed, the slot starts from a table whose
 * steps report that nothing was found.
 */
#include "core/ProviderLoadSeams.h"

#include "core/SeamSlot.h"

namespace quorlex {

namespace {

// Every step finds nothing.
ProviderLoadSeams NoProviders() {
    // Each member gets a callable because calling an empty std::function throws
    // std::bad_function_call. A step added to the table needs its own entry here.
    ProviderLoadSeams seams;
    seams.getMeridianProvider = []() -> IServiceFactory * { return nullptr; };
    seams.getMeridianLanguageTables = [](std::map<unsigned short, std::string> &,
                                         std::map<std::string, unsigned short> &,
                                         LanguageAliasTable &) {};
    seams.spellCheckFrameworkFound = [] { return false; };
    seams.getOSProvider = []() -> IServiceFactory * { return nullptr; };
    seams.loadPlugIns = [](std::list<IProvider *> &, const FileURL &, bool) {};
    seams.createUserDictionaryPlugInProvider = []() -> IServiceFactory * { return nullptr; };
    seams.addPlugInProviderLanguage = [](IProvider *, const std::string &, unsigned short,
                                         unsigned short) { return false; };
    return seams;
}

// The maker is passed by address, so the slot can build the empty table itself.
SeamSlot<ProviderLoadSeams> &Slot() { return SeamSlotOf(&NoProviders); }

} // namespace

ProviderLoadSeams DefaultProviderLoadSeams() { return Slot().Defaults(); }

void InstallDefaultProviderLoadSeams(const ProviderLoadSeams &seams) {
    Slot().InstallDefaults(seams);
}

ProviderLoadSeams CurrentProviderLoadSeams() { return Slot().Current(); }

void SetProviderLoadSeams(const ProviderLoadSeams &seams) { Slot().Set(seams); }

void ResetProviderLoadSeams() { Slot().Reset(); }

} // namespace quorlex
