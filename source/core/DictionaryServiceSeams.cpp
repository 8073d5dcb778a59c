#include "core/DictionaryServiceSeams.h"

#include "DictionaryService.h"
#include "IServiceFactory.h"
#include "core/ProviderLoadSeams.h"
#include "plugins/PlugInDictionaryService.h"

#include <mutex>

namespace quorlex {

bool IsMeridianProvider(IProvider *provider) {
    return provider && provider == GetMeridianProviderInstance();
}

boost::shared_ptr<DictionaryService> CreatePlugInDictionaryService(IProvider *provider,
                                                                   const std::string &locale) {
    return boost::shared_ptr<DictionaryService>(new PlugInDictionaryService(provider, locale));
}

namespace {

std::mutex g_seamsLock; // guards CurrentSeams()

// Made on first use and never destroyed, so that it outlives the library's termination.
DictionaryServiceSeams &CurrentSeams() {
    static DictionaryServiceSeams *seams =
        new DictionaryServiceSeams(DefaultDictionaryServiceSeams());
    return *seams;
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

void ResetDictionaryServiceSeams() { SetDictionaryServiceSeams(DefaultDictionaryServiceSeams()); }

} // namespace quorlex
