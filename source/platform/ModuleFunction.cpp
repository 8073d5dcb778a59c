#include "platform/ModuleFunction.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

namespace quorlex::platform {

ModuleFunction FindOwnFunction(void *handle, const char *name) {
    ModuleFunction found;
    if (!handle || !name)
        return found;
    void *address = dlsym(handle, name);
    if (!address)
        return found;
    found.lookup = ModuleFunctionLookup::NotOwnFunction;
    struct link_map *own = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 || !own) {
        found.definedBy = "a module the loader cannot name";
        return found;
    }
    Dl_info info{};
    struct link_map *definer = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void **>(&definer), RTLD_DL_LINKMAP) == 0 ||
        definer != own) {
        found.definedBy = info.dli_fname && *info.dli_fname ? info.dli_fname : "another module";
        return found;
    }
    // A data object of the module is no function to call.
    Dl_info again{};
    void *entry = nullptr;
    if (dladdr1(address, &again, &entry, RTLD_DL_SYMENT) == 0 || !entry) {
        found.definedBy = "the module itself, but not as a function";
        return found;
    }
    const ElfW(Sym) *symbol = static_cast<const ElfW(Sym) *>(entry);
    if (ELF64_ST_TYPE(symbol->st_info) != STT_FUNC &&
        ELF64_ST_TYPE(symbol->st_info) != STT_GNU_IFUNC) {
        found.definedBy = "the module itself, but not as a function";
        return found;
    }
    found.lookup = ModuleFunctionLookup::Found;
    found.address = address;
    return found;
}

} // namespace quorlex::platform
