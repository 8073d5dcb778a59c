/*
 * Holds one shared set of replaceable functions, filled with the defaults on first use. Readers
 * get a copy made under the lock, so a later replacement does not change a set already taken.
 */
#include "core/DictionaryServiceSeams.h"

#include "DictionaryService.h"
#include "IServiceFactory.h"
#include "core/ProviderLoadSeams.h"

#include <mutex>

namespace quorlex {

bool IsMeridianProvider(IProvider *provider) {
    // The first test keeps a null provider from matching a null instance.
    return provider && provider == GetMeridianProviderInstance();
}

boost::shared_ptr<DictionaryService> CreatePlugInDictionaryService(IProvider *,
                                                                   const std::string &) {
    return boost::shared_ptr<DictionaryService>();
}

namespace {

std::mutex g_seamsLock; // guards CurrentSeams()

// Call only with g_seamsLock held, and drop the reference before unlocking.
DictionaryServiceSeams &CurrentSeams() {
    static DictionaryServiceSeams seams = DefaultDictionaryServiceSeams();
    return seams;
}

} // namespace

DictionaryServiceSeams DefaultDictionaryServiceSeams() {
    DictionaryServiceSeams seams;
    seams.isMeridianProvider = IsMeridianProvider;
    seams.createPlugInDictionaryService = CreatePlugInDictionaryService;
    return seams;
}

DictionaryServiceSeams CurrentDictionaryServiceSeams() {
    std::lock_guard<std::mutex> guard(g_seamsLock);
    return CurrentSeams();
}

void SetDictionaryServiceSeams(const DictionaryServiceSeams &seams) {
    std::lock_guard<std::mutex> guard(g_seamsLock);
    CurrentSeams() = seams;
}

// The setter takes the non-recursive lock itself, so it must not be held here.
void ResetDictionaryServiceSeams() { SetDictionaryServiceSeams(DefaultDictionaryServiceSeams()); }

} // namespace quorlex
