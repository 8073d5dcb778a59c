#include "platform/PrivateFrameworks.h"

#include "platform/Bundle.h"

#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace quorlex::platform {

namespace {

struct TestFolder {
    std::mutex folderLock;
    std::string folder; // empty: the built-in folders
};

// Allocated once and never destroyed, so calls made during static destruction at exit still find a
// valid lock.
TestFolder &Override() {
    static TestFolder *state = new TestFolder;
    return *state;
}

// Carries the address into the dl_iterate_phdr callback and the answer out; file stays empty for
// the program itself.
struct CodeSearch {
    std::uintptr_t address;
    bool found = false;
    bool isProgram = false;
    std::string file;
};

// Finds the loaded object whose segments hold the address.
int FindObject(struct dl_phdr_info *object, std::size_t, void *data) {
    CodeSearch &search = *static_cast<CodeSearch *>(data);
    for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        // Comparing the distance from start avoids an end address that could overflow. A segment
        // at 0x1000 of size 0x200 holds 0x11FF but not 0x1200.
        if (search.address >= start && search.address - start < segment.p_memsz) {
            search.found = true;
            // The program itself is listed without a name.
            search.isProgram = !object->dlpi_name || object->dlpi_name[0] == '\0';
            search.file = search.isProgram ? std::string() : object->dlpi_name;
            // A nonzero result ends dl_iterate_phdr; 0 moves on to the next object.
            return 1;
        }
    }
    return 0;
}

// The folder of the file that holds this code: libquorlex.so, or the program itself when the
// library is linked in statically. Only an absolute path counts, so that the working folder
// never decides.
std::string LibraryFolder() {
    CodeSearch search;
    search.address = reinterpret_cast<std::uintptr_t>(&LibraryFolder);
    dl_iterate_phdr(FindObject, &search);
    if (!search.found)
        return std::string();
    std::string file = search.file;
    if (search.isProgram) {
        char path[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n <= 0)
            return std::string();
        file.assign(path, static_cast<std::size_t>(n));
    }
    if (file.empty() || file[0] != '/')
        return std::string();
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(file.c_str(), nullptr),
                                                         &std::free);
    if (resolved)
        file = resolved.get();
    const std::size_t slash = file.rfind('/');
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

// The build names the folder below the library's folder (cmake/QuorlexBundles.cmake).
#ifndef QUORLEX_PRIVATE_FRAMEWORKS_SUBDIR
#error "QUORLEX_PRIVATE_FRAMEWORKS_SUBDIR is not defined"
#endif

// The one built-in folder: below the folder of the library's own file, where the build and
// every install put the frameworks, whatever the prefix.
const std::vector<std::string> &BuiltInFolders() {
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> list;
        const std::string library = LibraryFolder();
        if (!library.empty())
            list.push_back((library == "/" ? library : library + "/") +
                           QUORLEX_PRIVATE_FRAMEWORKS_SUBDIR);
        return list;
    }();
    return folders;
}

bool IsFolder(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::vector<std::string> PrivateFrameworksFolders() {
    TestFolder &state = Override();
    {
        // The lock covers only the test folder; the built-in list needs none once made.
        std::lock_guard<std::mutex> folderLocker(state.folderLock);
        if (!state.folder.empty())
            return {state.folder};
    }
    return BuiltInFolders();
}

std::string FindPrivateFramework(const std::string &name) {
    // Refused before any path is built, so that the name can only mean an entry directly inside
    // one of the folders.
    if (!IsPlainFileName(name))
        return std::string();
    for (const std::string &folder : PrivateFrameworksFolders()) {
        // The root already ends in a slash, so "/" and "X.framework" give "/X.framework" rather
        // than "//X.framework".
        const std::string path = (folder == "/" ? folder : folder + "/") + name;
        if (IsFolder(path))
            return path;
    }
    return std::string();
}

void SetPrivateFrameworksFolderForTesting(const std::string &folder) {
    TestFolder &state = Override();
    std::lock_guard<std::mutex> folderLocker(state.folderLock);
    // The built-in list is left untouched, which is why an empty folder brings it back.
    state.folder = folder;
}

} // namespace quorlex::platform
