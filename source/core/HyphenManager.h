#pragma once
// HyphenManager: creates hyphenation services by locale name. Any thread may use it.

#include "core/ProcessSingleton.h"

#include <string>

namespace quorlex {

class HyphenService;
class IServiceFactory;

class HyphenManager {
public:
    // The manager, made on first use; null after Terminate.
    static HyphenManager *GetInstance();
    // Deletes the manager (library termination).
    static void Terminate();
    // Deletes the manager; the next GetInstance makes a new one (tests).
    static void Reset();

    virtual ~HyphenManager();

    // provider->CreateHyphenationService(locale, mode), neither kept nor registered; null for
    // a null provider. The provider's exceptions pass through.
    HyphenService *CreateHyphenationService(IServiceFactory *provider, std::string const &locale,
                                            unsigned short mode);

private:
    friend class ProcessSingleton<HyphenManager>;
    HyphenManager();
    HyphenManager(const HyphenManager &) = delete;
    HyphenManager &operator=(const HyphenManager &) = delete;
};

} // namespace quorlex
