#pragma once
// Drives the provider registry with fake providers: a loader stands in for the built-in
// provider, the operating system's provider and the plug-in folders, counts how often each
// loading step runs, and keeps the fakes that the registry has not taken over.

#include "IProvider.h"
#include "LM_UniString.h"
#include "TextConversion.h"
#include "core/ProviderLoadSeams.h"
#include "core/ProviderManager.h"
#include "support/FakeProvider.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorlex::test {

inline std::string Utf8(const LM_UniString &text) { return UniCharsToUTF8String(text.c_str()); }

inline std::vector<std::string> NamesOf(const std::list<IProvider *> &providers) {
    std::vector<std::string> names;
    for (IProvider *provider : providers)
        names.push_back(Utf8(provider->GetName()));
    return names;
}

class FakeLoader {
public:
    ~FakeLoader();

    // A fake owned by the loader until a loading step hands it to the registry.
    FakeProvider *Make(const std::string &name);

    // What the steps find. Providers are handed over when their step runs.
    FakeProvider *meridian = nullptr;
    std::vector<unsigned short> meridianLanguages; // numbers of the built-in table
    LanguageAliasTable meridianAliases;
    bool framework = false;
    FakeProvider *os = nullptr;
    std::vector<FakeProvider *> hostPlugIns, rootPlugIns, extendedPlugIns;
    // Languages each plug-in registers while it loads, as plug-ins do: (type, locale).
    std::map<FakeProvider *, std::vector<std::pair<unsigned short, std::string>>> plugInLanguages;
    // Failures: the step throws (after appending its providers, for the plug-in steps).
    bool failMeridian = false, failOS = false, failHost = false, failRoot = false,
         failExtended = false;
    // The same steps running out of memory (std::bad_alloc) instead.
    bool meridianOutOfMemory = false, osOutOfMemory = false, hostOutOfMemory = false,
         rootOutOfMemory = false, extendedOutOfMemory = false;
    // Run inside the plug-in step of the host folder (before it appends its plug-ins) and of
    // the extended folder (after it appended them).
    std::function<void()> duringHostPlugIns;
    std::function<void()> duringExtended;

    std::atomic<int> meridianCalls{0}, osCalls{0}, hostCalls{0}, rootCalls{0}, extendedCalls{0};
    std::vector<FileURL> plugInFolders; // in call order

    // Makes the next registry use this loader.
    void Install();

private:
    IProvider *Hand(FakeProvider *provider);
    void LoadPlugIns(std::list<IProvider *> &providers, const FileURL &base, bool extended);

    std::mutex poolLock;
    std::map<FakeProvider *, std::unique_ptr<FakeProvider>> pool;
};

} // namespace quorlex::test
