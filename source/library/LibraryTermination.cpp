#include "library/LibraryTermination.h"

#include "core/HyphenManager.h"
#include "core/ProviderManager.h"
#include "core/SpellingManager.h"
#include "core/TempFiles.h"
#include "core/ThesaurusManager.h"
#include "core/UsageLogger.h"
#include "meridian/MeridianProvider.h"
#include "plugins/PlugInManager.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "userdict/DictionaryManager.h"

#include <dirent.h>

#include <atomic>
#include <cstring>

namespace quorlex {

namespace {

const char kThreadsFolder[] = "/proc/self/task";

// The steps run from a static object's destructor while the library unloads: nothing may
// leave them, and a step that fails must not keep the later steps from running. This is a
// destructor's catch-all, in one place for every step.
void RunStep(void (*step)()) {
    try {
        step();
    } catch (...) {
    }
}

// Made before every other static of the library (the lowest priority open to programs), so
// destroyed after them.
struct LibraryCleanup {
    LibraryCleanup() { armed.store(true); }
    ~LibraryCleanup() { TerminateLibrary(); }
    std::atomic<bool> armed{false};
};

__attribute__((init_priority(101))) LibraryCleanup g_libraryCleanup;

} // namespace

void ArmLibraryTermination() { (void)g_libraryCleanup.armed.load(std::memory_order_relaxed); }

bool OtherThreadsRunning() {
    DIR *threads = opendir(kThreadsFolder);
    if (!threads)
        return true;
    unsigned count = 0;
    while (dirent *entry = readdir(threads)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ++count;
    }
    closedir(threads);
    return count != 1;
}

void TerminateLibrary() {
    if (!OtherThreadsRunning()) {
        RunStep(&SpellingManager::Terminate);
        RunStep(&HyphenManager::Terminate);
        RunStep(&ThesaurusManager::Terminate);
        // Also removes the observer of other processes' user-dictionary changes.
        RunStep(&DictionaryManager::Terminate);
        // Deletes the providers the plug-in steps listed; the built-in providers go after it.
        RunStep(&ProviderManager::Terminate);
        RunStep(&MeridianProvider::DeleteInstance);
        RunStep(&OSXBuildinLinguisticServiceProvider::DeleteInstance);
        RunStep(&PlugInManager::DeleteInstance);
        // Last of the managers: every step before it may still end a service that reports its
        // use. Closes a session that no manager's end closed.
        RunStep(&UsageLogger::Terminate);
    }
    RunStep(&DeleteStaleTempFolders);
}

} // namespace quorlex
