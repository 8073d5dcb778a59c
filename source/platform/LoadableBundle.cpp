/*
 * Finds the shared object in a bundle folder, loads it and looks up its functions. Load checks the
 * folder and the file before dlopen, and builds an object only around a handle that is not null,
 * so the lookup and the destructor use the handle unchecked.
 */
#include "platform/LoadableBundle.h"

#include "platform/ModuleFunction.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace quorlex::platform {

std::string LoadableBundle::ExecutablePath(const std::string &bundlePath) {
    std::string folder = bundlePath;
    // Without this, "/x/Tallyweave.framework/" would give an empty name; with it the result is
    // "/x/Tallyweave.framework/Tallyweave".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    std::string name = folder.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last suffix goes ("A.b.framework" gives "A.b"), and a name whose only dot comes
    // first is kept whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return folder + "/" + name;
}

std::unique_ptr<LoadableBundle> LoadableBundle::Load(const std::string &bundlePath) {
    struct stat info;
    if (bundlePath.empty() || stat(bundlePath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return nullptr;
    const std::string executable = ExecutablePath(bundlePath);
    if (stat(executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    // Local symbols: two frameworks of the same names never see each other's functions.
    void *handle = dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    return std::unique_ptr<LoadableBundle>(new LoadableBundle(handle));
}

LoadableBundle::LoadableBundle(void *handle_) : handle(handle_) {}

LoadableBundle::~LoadableBundle() {
    // Pointers handed out by GetFunctionPointerForName may dangle after this unless KeepLoaded was
    // called.
    if (!keepLoaded)
        dlclose(handle);
}

void *LoadableBundle::GetFunctionPointerForName(const char *name) const {
    const ModuleFunction function = FindOwnFunction(handle, name);
    return function.lookup == ModuleFunctionLookup::Found ? function.address : nullptr;
}

} // namespace quorlex::platform
