#pragma once
// A loadable bundle: a folder "<Name>.<extension>" (for example "Tallyweave.framework") that
// holds the shared object "<Name>", loaded with dlopen and reached through functions looked
// up by name. One object may be used by several threads at once; the shared object stays
// loaded while the object lives (or for the rest of the process, see KeepLoaded).

#include <memory>
#include <string>

namespace quorlex::platform {

class LoadableBundle {
public:
    // Loads the bundle's shared object; null when the folder, its shared object or a library
    // that the object needs is missing, or the object cannot be loaded.
    static std::unique_ptr<LoadableBundle> Load(const std::string &bundlePath);
    // The shared object's file inside a bundle folder.
    static std::string ExecutablePath(const std::string &bundlePath);

    ~LoadableBundle();
    LoadableBundle(const LoadableBundle &) = delete;
    LoadableBundle &operator=(const LoadableBundle &) = delete;

    // The address of a function the shared object itself exports; null when it defines none of
    // that name (one only a library it depends on defines counts as none).
    void *GetFunctionPointerForName(const char *name) const;
    // The shared object is not unloaded when this object goes (code of it may still run).
    void KeepLoaded() { keepLoaded = true; }

private:
    explicit LoadableBundle(void *handle);

    void *handle;
    bool keepLoaded = false;
};

} // namespace quorlex::platform
