#pragma once
// Bundle: a folder that holds code together with a description of it, the form in which
// plug-ins and the library's frameworks come:
//     Name.bundle/Contents/Info.plist        the property file, an XML property list
//     Name.bundle/Contents/Linux/<exe>.so    the code; <exe> is "CFBundleExecutable"
// A framework ("Name.framework") has the same layout. A bundle that does not name its code
// takes its folder's name without the extension; one that also lacks Contents/Linux/<exe>.so
// may hold its code at the top, as "Name.framework/Name".
//
// Three steps, each its own: the folder exists (Open); the property file is read when the
// bundle opens (PropertyFileStatus tells whether it could be); the code is loaded only at its
// first need (LoadExecutable, FunctionPointerForName), with dlopen(RTLD_NOW | RTLD_LOCAL |
// RTLD_NODELETE): its symbols never serve another module, it is never unloaded, and it shares
// the host's allocator (never RTLD_DEEPBIND).
//
// Every operation may be called from any thread at any time; only the loading of the code
// changes a bundle, under its own lock.

#include "platform/PropertyListReader.h"
#include "platform/PropertyValue.h"

#include <memory>
#include <mutex>
#include <string>

namespace quorlex::platform {

// The layout of a bundle folder.
inline constexpr char kBundleContentsFolder[] = "Contents";
inline constexpr char kBundlePropertyFile[] = "Info.plist";
inline constexpr char kBundleCodeFolder[] = "Linux";
inline constexpr char kBundleCodeExtension[] = ".so";
inline constexpr char kBundleFrameworksFolder[] = "Frameworks";
// Keys of a bundle's property file.
inline constexpr char kBundleExecutableKey[] = "CFBundleExecutable";
inline constexpr char kBundleIdentifierKey[] = "CFBundleIdentifier";

// A name that stays inside the folder it is joined to: not empty, not "." or "..", no "/".
bool IsPlainFileName(const std::string &name);

class Bundle {
public:
    // The bundle in the folder (links followed); null when the path names no folder.
    static std::shared_ptr<Bundle> Open(const std::string &folder);
    // The code, once loaded, stays loaded.
    ~Bundle();
    Bundle(const Bundle &) = delete;
    Bundle &operator=(const Bundle &) = delete;

    // The folder's path as given, without a trailing "/".
    const std::string &Folder() const { return folder; }
    // How reading Contents/Info.plist went when the bundle opened.
    PropertyListStatus PropertyFileStatus() const { return propertyFileStatus; }
    // The property file's dictionary; empty unless PropertyFileStatus() is Read.
    const PropertyDictionary &InfoDictionary() const { return info; }
    // "CFBundleIdentifier" when it is a text that fits the text buffer; else empty.
    std::string Identifier() const;
    // Contents/Frameworks, where a bundle keeps the frameworks it carries for itself.
    std::string PrivateFrameworksFolder() const;

    // The file of the bundle's code (not checked for existence): Contents/Linux/<exe>.so, or,
    // when the property file does not name the code and that file is absent,
    // <folder>/<exe>. Empty when "CFBundleExecutable" is present but no plain file name
    // ("", ".", "..", a name with "/") or no text fitting the text buffer.
    std::string ExecutablePath() const;

    // Loads the code unless it is loaded; true when it is. A failure is not remembered, so
    // the next call tries again.
    bool LoadExecutable();
    bool IsExecutableLoaded() const;
    // The dynamic loader's message for the last failed load; empty when none failed.
    std::string LoadError() const;
    // The address of a function that the bundle's own code exports, which is loaded first when
    // it is not; null when it cannot be loaded or defines no function of that name (a name
    // that only a library the code depends on defines, such as "abort", counts as none).
    void *FunctionPointerForName(const char *name);
    // The same, telling what was found: the code could not be loaded (LoadError says why), the
    // name is unknown, or the name belongs to another module (*definedBy names it).
    enum class FunctionLookup { Found, CodeNotLoaded, Missing, NotOwnFunction };
    FunctionLookup LookUpFunction(const char *name, void **out, std::string *definedBy = nullptr);

private:
    Bundle(std::string folder, PropertyListStatus status, PropertyDictionary info);
    // The name the code has when the property file does not give one.
    std::string DefaultExecutableName() const;

    const std::string folder;
    const PropertyListStatus propertyFileStatus;
    const PropertyDictionary info;

    mutable std::mutex codeLock; // guards handle and loadError
    void *handle = nullptr;
    std::string loadError;
};

} // namespace quorlex::platform
