#include "core/SpellingManager.h"

#include "IServiceFactory.h"
#include "LanguageLocaleTable.h"
#include "SpellingService.h"

#include <algorithm>
#include <condition_variable>
#include <system_error>
#include <thread>

namespace quorlex {

namespace {

ProcessSingleton<SpellingManager> g_spellingManager;

} // namespace

// One thread's registered services. A switch calls the services of a copy of the list; the
// service it is calling at the moment is named in `calling`, so that an Unregister on another
// thread waits until that call has returned before the service may be deleted.
struct SpellingManager::ThreadRegistry {
    std::mutex lock; // guards the fields below
    std::condition_variable callDone;
    std::vector<SpellingService *> services;
    SpellingService *calling = nullptr;
    std::thread::id callingThread;

    bool Holds(SpellingService *service) const {
        return std::find(services.begin(), services.end(), service) != services.end();
    }
};

SpellingManager *SpellingManager::GetInstance() { return g_spellingManager.Get(); }

void SpellingManager::Terminate() { g_spellingManager.Terminate(); }

void SpellingManager::Reset() { g_spellingManager.Reset(); }

SpellingManager::SpellingManager() = default;

SpellingManager::~SpellingManager() = default;

std::shared_ptr<SpellingManager::ThreadRegistry> SpellingManager::CallingThreadRegistry() {
    if (!threadRegistry.get())
        threadRegistry.reset(
            new std::shared_ptr<ThreadRegistry>(std::make_shared<ThreadRegistry>()));
    return *threadRegistry;
}

SpellingService *SpellingManager::CreateSpellingService(IServiceFactory *provider,
                                                        std::string const &locale,
                                                        unsigned short mode) {
    if (!provider)
        return nullptr;
    // Deleted again when it cannot be registered.
    struct Deleter {
        void operator()(SpellingService *service) const noexcept { DeleteService(service); }
    };
    std::unique_ptr<SpellingService, Deleter> service(
        provider->CreateSpellingService(locale, mode));
    Register(service.get());
    return service.release();
}

void SpellingManager::Register(SpellingService *service) {
    if (!service || service->GetLanguage() == kLanguageUnknown)
        return;
    std::shared_ptr<ThreadRegistry> registry = CallingThreadRegistry();
    {
        std::lock_guard<std::mutex> guard(holdersLock);
        holders[service].push_back(registry);
    }
    std::lock_guard<std::mutex> guard(registry->lock);
    registry->services.push_back(service);
}

void SpellingManager::Unregister(SpellingService *service) {
    if (!service)
        return;
    std::vector<std::shared_ptr<ThreadRegistry>> registries;
    {
        std::lock_guard<std::mutex> guard(holdersLock);
        auto found = holders.find(service);
        if (found == holders.end())
            return;
        registries.swap(found->second);
        holders.erase(found);
    }
    const std::thread::id self = std::this_thread::get_id();
    for (const std::shared_ptr<ThreadRegistry> &registry : registries) {
        std::unique_lock<std::mutex> guard(registry->lock);
        auto &list = registry->services;
        list.erase(std::remove(list.begin(), list.end(), service), list.end());
        // A switch on the registry's own thread may be inside this very service; a switch on
        // the calling thread is further up this thread's stack and will skip it.
        registry->callDone.wait(
            guard, [&] { return registry->calling != service || registry->callingThread == self; });
    }
}

void SpellingManager::DeleteService(SpellingService *service) noexcept {
    if (!service)
        return;
    // After the library's termination there is no registry left to leave.
    if (SpellingManager *manager = GetInstance()) {
        try {
            manager->Unregister(service);
        } catch (const std::system_error &) {
            // A failing lock or wait. A service that may still be registered is left alive
            // rather than deleted under a registry that would call it.
            return;
        }
    }
    delete service;
}

void SpellingManager::EnableCapability(unsigned short capabilityId) { Switch(capabilityId, true); }

void SpellingManager::DisableCapability(unsigned short capabilityId) {
    Switch(capabilityId, false);
}

void SpellingManager::Switch(unsigned short capabilityId, bool enable) {
    std::shared_ptr<ThreadRegistry> registry = CallingThreadRegistry();
    std::vector<SpellingService *> snapshot;
    {
        std::lock_guard<std::mutex> guard(registry->lock);
        snapshot = registry->services;
    }
    const std::thread::id self = std::this_thread::get_id();
    for (SpellingService *service : snapshot) {
        {
            std::lock_guard<std::mutex> guard(registry->lock);
            // Unregistered since the copy was taken (perhaps deleted): not called.
            if (!registry->Holds(service))
                continue;
            registry->calling = service;
            registry->callingThread = self;
        }
        struct CallScope {
            ThreadRegistry &registry;
            ~CallScope() {
                std::lock_guard<std::mutex> guard(registry.lock);
                registry.calling = nullptr;
                registry.callDone.notify_all();
            }
        } scope{*registry};
        if (enable)
            service->EnableCapability(capabilityId);
        else
            service->DisableCapability(capabilityId);
    }
}

std::vector<SpellingService *> SpellingManager::GetThreadServices() {
    std::shared_ptr<ThreadRegistry> registry = CallingThreadRegistry();
    std::lock_guard<std::mutex> guard(registry->lock);
    return registry->services;
}

} // namespace quorlex
