#pragma once
// SpellingManager: creates spelling services by locale name and keeps, for each thread, the
// list of the live spelling services registered on it, so that a provider can switch a
// spelling option in every spelling service of the calling thread at once.
//
// Any thread may register, unregister and switch at the same time. A service is unregistered
// from the registries that hold it, whichever thread destroys it; once Unregister returns,
// no switch calls the service any more. No lock is held while a service is called.

#include "core/ProcessSingleton.h"

#include <boost/thread/tss.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorlex {

class IServiceFactory;
class SpellingService;

class SpellingManager {
public:
    // The manager, made on first use; null after Terminate.
    static SpellingManager *GetInstance();
    // Deletes the manager (library termination).
    static void Terminate();
    // Deletes the manager; the next GetInstance makes a new one (tests).
    static void Reset();

    virtual ~SpellingManager();

    // provider->CreateSpellingService(locale, mode); a result whose language is not 0 is
    // registered for the calling thread. Null for a null provider; the provider's exceptions
    // pass through.
    SpellingService *CreateSpellingService(IServiceFactory *provider, std::string const &locale,
                                           unsigned short mode);
    // Appends the service to the calling thread's list when it is not null and its language
    // is not 0 (a service registered twice is called twice).
    void Register(SpellingService *service);
    // Removes every registration of the service, on every thread; nothing for null.
    void Unregister(SpellingService *service);
    // Unregisters the service (while the manager exists) and deletes it; never throws.
    static void DeleteService(SpellingService *service) noexcept;
    // The capability switch of every service registered on the calling thread, in
    // registration order.
    void EnableCapability(unsigned short capabilityId);
    void DisableCapability(unsigned short capabilityId);

    // The services registered on the calling thread, in order.
    std::vector<SpellingService *> GetThreadServices();

private:
    friend class ProcessSingleton<SpellingManager>;
    struct ThreadRegistry;

    SpellingManager();
    SpellingManager(const SpellingManager &) = delete;
    SpellingManager &operator=(const SpellingManager &) = delete;

    std::shared_ptr<ThreadRegistry> CallingThreadRegistry();
    void Switch(unsigned short capabilityId, bool enable);

    // Each thread's registry. It is shared with holders below, so that a service destroyed on
    // another thread (or after its thread ended) is still taken out of it.
    boost::thread_specific_ptr<std::shared_ptr<ThreadRegistry>> threadRegistry;
    // Guards holders.
    std::mutex holdersLock;
    // The registries each registered service stands in, one entry per registration.
    std::unordered_map<SpellingService *, std::vector<std::shared_ptr<ThreadRegistry>>> holders;
};

} // namespace quorlex
