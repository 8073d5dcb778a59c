#pragma once
// ThesaurusManager: creates thesaurus services. Any thread may use it.

#include "LM_DictUseType.h"
#include "core/ProcessSingleton.h"

namespace quorlex {

class IServiceFactory;
class ThesaurusService;

class ThesaurusManager {
public:
    // The manager, made on first use; null after Terminate.
    static ThesaurusManager *GetInstance();
    // Deletes the manager (library termination).
    static void Terminate();
    // Deletes the manager; the next GetInstance makes a new one (tests).
    static void Reset();

    virtual ~ThesaurusManager();

    // provider->CreateThesaurusService(language, kDictUseMainAndUser): thesaurus
    // services always use both kinds of dictionary, the mode is not passed on.
    // Null for a null provider; the provider's exceptions pass through.
    ThesaurusService *CreateThesaurusService(IServiceFactory *provider, unsigned short language,
                                             unsigned short mode);

private:
    friend class ProcessSingleton<ThesaurusManager>;
    ThesaurusManager();
    ThesaurusManager(const ThesaurusManager &) = delete;
    ThesaurusManager &operator=(const ThesaurusManager &) = delete;
};

} // namespace quorlex
