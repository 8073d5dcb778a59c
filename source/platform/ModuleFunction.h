#pragma once
// The functions that a loaded module defines itself. dlsym on a module's handle searches the
// module's dependencies too, so a name can resolve to a function of the C library ("abort",
// "exit") or of any other object the module pulls in; a bundle's property file must never be
// able to point the library at such a function. A function counts only when the module that
// defines it (dladdr) is the module the handle stands for (dlinfo). Plain functions: any thread.

#include <string>

namespace quorlex::platform {

enum class ModuleFunctionLookup {
    Found,
    Missing,        // no such symbol in the module or its dependencies
    NotOwnFunction, // the symbol is another module's, or no function
};

struct ModuleFunction {
    ModuleFunctionLookup lookup = ModuleFunctionLookup::Missing;
    void *address = nullptr; // set only when Found
    // NotOwnFunction: the file of the module that defines the symbol, or why it does not count.
    std::string definedBy;
};

// The exported function name of the module loaded as handle (a dlopen handle).
ModuleFunction FindOwnFunction(void *handle, const char *name);

} // namespace quorlex::platform
