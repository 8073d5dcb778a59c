/*
 * Replaces the steps by which a registry finds its providers with scripted ones. Fakes are created
 * into a pool that the loader owns; the plug-in step takes them out of it and passes them on,
 * while the built-in and operating system providers are only lent. Install routes the steps here
 * through lambdas that hold a bare pointer to the loader, so the loader must outlive every call
 * made through them. The public fields are read when a step runs, not when Install does.
 */
#include "RegistryTestSupport.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"

#include <new>
#include <stdexcept>

namespace quorlex::test {

FakeLoader::~FakeLoader() = default;

FakeProvider *FakeLoader::Make(const std::string &name) {
    std::unique_ptr<FakeProvider> provider(new FakeProvider(name));
    FakeProvider *raw = provider.get();
    std::lock_guard<std::mutex> guard(poolLock);
    pool[raw] = std::move(provider);
    return raw;
}

IProvider *FakeLoader::Hand(FakeProvider *provider) {
    std::lock_guard<std::mutex> guard(poolLock);
    auto found = pool.find(provider);
    if (found == pool.end())
        throw std::logic_error("FakeLoader: provider handed over twice");
    // Gives up ownership before the erase, which would otherwise delete the provider the caller is
    // about to receive.
    found->second.release();
    pool.erase(found);
    return provider;
}

void FakeLoader::LoadPlugIns(std::list<IProvider *> &providers, const FileURL &base,
                             bool extended) {
    plugInFolders.push_back(base);
    std::vector<FakeProvider *> *batch;
    bool fail, outOfMemory;
    if (extended) {
        ++extendedCalls;
        batch = &extendedPlugIns;
        fail = failExtended;
        outOfMemory = extendedOutOfMemory;
    } else if (hostCalls == 0) {
        // The first call that is not extended counts as the host folder, later ones as the root
        // folder. The count goes up before the hook runs, so a load started inside the hook
        // already counts as root.
        ++hostCalls;
        batch = &hostPlugIns;
        // Read before the hook, which therefore cannot change this step's outcome; plug-ins it
        // adds to the host batch are still loaded.
        fail = failHost;
        outOfMemory = hostOutOfMemory;
        if (duringHostPlugIns)
            duringHostPlugIns();
    } else {
        ++rootCalls;
        batch = &rootPlugIns;
        fail = failRoot;
        outOfMemory = rootOutOfMemory;
    }
    for (FakeProvider *plugIn : *batch) {
        auto languages = plugInLanguages.find(plugIn);
        if (languages != plugInLanguages.end())
            for (const auto &entry : languages->second)
                plugIn->AddLanguage(entry.second, entry.first, 0);
        providers.push_back(Hand(plugIn));
    }
    // With the new plug-ins appended but not yet sorted.
    if (extended && duringExtended)
        duringExtended();
    // Running out of memory wins when both failures are set. The list keeps what was appended
    // either way.
    if (outOfMemory)
        throw std::bad_alloc();
    if (fail)
        throw LM_exception(kErrorInternal, "plug-in folder");
}

void FakeLoader::Install() {
    ProviderLoadSeams seams = DefaultProviderLoadSeams();
    seams.getMeridianProvider = [this]() -> IServiceFactory * {
        ++meridianCalls;
        if (meridianOutOfMemory)
            throw std::bad_alloc();
        if (failMeridian)
            throw std::runtime_error("built-in provider");
        return meridian; // the built-in provider stays its own
    };
    seams.getMeridianLanguageTables = [this](std::map<unsigned short, std::string> &names,
                                             std::map<std::string, unsigned short> &numbers,
                                             LanguageAliasTable &aliases) {
        names.clear();
        numbers.clear();
        for (unsigned short number : meridianLanguages) {
            names[number] = LanguageIdToLocale(number);
            numbers[LanguageIdToLocale(number)] = number;
        }
        aliases = meridianAliases;
    };
    seams.spellCheckFrameworkFound = [this] { return framework; };
    seams.getOSProvider = [this]() -> IServiceFactory * {
        ++osCalls;
        if (osOutOfMemory)
            throw LM_exception(kErrorOutOfMemory); // as a provider of the library reports it
        if (failOS)
            throw 7; // not even a standard exception
        return os;   // the operating system's provider stays its own
    };
    seams.loadPlugIns = [this](std::list<IProvider *> &providers, const FileURL &base,
                               bool extended) { LoadPlugIns(providers, base, extended); };
    seams.addPlugInProviderLanguage = [](IProvider *provider, const std::string &locale,
                                         unsigned short type, unsigned short subKind) {
        // Providers that are not fakes are refused with false instead of an exception.
        FakeProvider *fake = dynamic_cast<FakeProvider *>(provider);
        if (!fake)
            return false;
        fake->AddLanguage(locale, type, subKind);
        return true;
    };
    SetProviderLoadSeams(seams);
}

} // namespace quorlex::test
