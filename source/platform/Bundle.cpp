/*
 * Turns a folder path into a Bundle and finds functions in its code. Opening reads the property
 * file once, and what it yields stays constant, so the path methods need no lock. The code is
 * loaded on the first lookup: ExecutablePath picks the file, LoadExecutable opens it, and
 * FindOwnFunction searches the resulting handle. The lock covers only the handle and the last load
 * error, and is not held while the module loads.
 */
#include "platform/Bundle.h"

#include "platform/ModuleFunction.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace quorlex::platform {

namespace {

bool IsFolder(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsPlainFile(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool IsPlainFileName(const std::string &name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::shared_ptr<Bundle> Bundle::Open(const std::string &path) {
    std::string folder = path;
    // Drops trailing slashes, so that the default code name can be cut from the last path part:
    // "/a/B.bundle//" becomes "/a/B.bundle". The root "/" keeps its only slash.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || !IsFolder(folder))
        return nullptr;
    PropertyDictionary info;
    const PropertyListStatus status = ReadPropertyListFile(
        folder + "/" + kBundleContentsFolder + "/" + kBundlePropertyFile, info);
    // An unreadable property file does not stop the bundle from opening; its dictionary is emptied
    // and the status keeps the reason.
    if (status != PropertyListStatus::Read)
        info = PropertyDictionary();
    return std::shared_ptr<Bundle>(new Bundle(std::move(folder), status, std::move(info)));
}

Bundle::Bundle(std::string folder_, PropertyListStatus status, PropertyDictionary info_)
    : folder(std::move(folder_)), propertyFileStatus(status), info(std::move(info_)) {}

Bundle::~Bundle() {
    // The code was loaded with RTLD_NODELETE: this gives back the reference only.
    if (handle)
        dlclose(handle);
}

std::string Bundle::Identifier() const {
    std::string identifier;
    if (ReadBoundedText(info.Find(kBundleIdentifierKey), identifier) != TextRead::Read)
        return std::string();
    return identifier;
}

std::string Bundle::PrivateFrameworksFolder() const {
    return folder + "/" + kBundleContentsFolder + "/" + kBundleFrameworksFolder;
}

// Takes the last path part and drops its last extension: "/a/My.Tool.bundle" gives "My.Tool". A
// leading dot is no extension, so ".tool" stays whole. The root folder gives an empty name, which
// ExecutablePath rejects.
std::string Bundle::DefaultExecutableName() const {
    const std::size_t slash = folder.rfind('/');
    std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string Bundle::ExecutablePath() const {
    const PropertyValue *declared = info.Find(kBundleExecutableKey);
    std::string name;
    // A name that is declared but unusable gives an empty path; the folder's name is not tried in
    // its place.
    if (declared) {
        if (ReadBoundedText(declared, name) != TextRead::Read || !IsPlainFileName(name))
            return std::string();
    } else {
        name = DefaultExecutableName();
        if (!IsPlainFileName(name))
            return std::string();
    }
    const std::string inside = folder + "/" + kBundleContentsFolder + "/" + kBundleCodeFolder +
                               "/" + name + kBundleCodeExtension;
    // The top-level file is chosen only when it exists and the usual one does not. If both are
    // absent, the usual path is returned, and LoadExecutable names it in its error.
    if (!declared && !IsPlainFile(inside) && IsPlainFile(folder + "/" + name))
        return folder + "/" + name;
    return inside;
}

bool Bundle::LoadExecutable() {
    {
        std::lock_guard<std::mutex> codeLocker(codeLock);
        if (handle)
            return true;
    }
    // Loading runs the module's initialisers, so no lock is held meanwhile. Two threads that
    // load at once get the same module from the dynamic loader; the second reference is given
    // back below.
    const std::string path = ExecutablePath();
    void *loaded = nullptr;
    std::string error;
    if (path.empty()) {
        error = folder + ": the bundle names no code it could hold";
    } else if (!IsPlainFile(path)) {
        error = path + ": no such file";
    } else {
        loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!loaded) {
            const char *message = dlerror();
            error = message ? message : path + ": cannot be loaded";
        }
    }
    std::lock_guard<std::mutex> codeLocker(codeLock);
    // Another thread may have finished loading in the meantime. Its handle is kept, and this call
    // succeeds even if its own load failed.
    if (handle) {
        if (loaded)
            dlclose(loaded);
        return true;
    }
    handle = loaded;
    // A successful load clears the message of an earlier failure.
    loadError = loaded ? std::string() : error;
    return handle != nullptr;
}

bool Bundle::IsExecutableLoaded() const {
    std::lock_guard<std::mutex> codeLocker(codeLock);
    return handle != nullptr;
}

std::string Bundle::LoadError() const {
    std::lock_guard<std::mutex> codeLocker(codeLock);
    return loadError;
}

void *Bundle::FunctionPointerForName(const char *name) {
    void *function = nullptr;
    LookUpFunction(name, &function);
    return function;
}

Bundle::FunctionLookup Bundle::LookUpFunction(const char *name, void **out,
                                              std::string *definedBy) {
    *out = nullptr;
    if (!name)
        return FunctionLookup::Missing;
    if (!LoadExecutable())
        return FunctionLookup::CodeNotLoaded;
    void *code;
    {
        std::lock_guard<std::mutex> codeLocker(codeLock);
        // The handle is copied under the lock and used after it. Once set, it is neither replaced
        // nor closed before the destructor, so the copy stays valid as long as the bundle lives.
        code = handle;
    }
    const ModuleFunction function = FindOwnFunction(code, name);
    switch (function.lookup) {
    case ModuleFunctionLookup::Found:
        *out = function.address;
        return FunctionLookup::Found;
    case ModuleFunctionLookup::NotOwnFunction:
        // The other module's name is written only in this case; for other results the caller's
        // string is left untouched.
        if (definedBy)
            *definedBy = function.definedBy;
        return FunctionLookup::NotOwnFunction;
    case ModuleFunctionLookup::Missing:
        break;
    }
    return FunctionLookup::Missing;
}

} // namespace quorlex::platform
