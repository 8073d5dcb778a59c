#include "core/UsageLogger.h"

#include "LM_exception.h"
#include "TextConversion.h"
#include "core/DropFailure.h"
#include "core/ErrorCodes.h"
#include "core/FileSystem.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/ProcessSingleton.h"
#include "platform/LoadableBundle.h"
#include "platform/Tallyweave.h"

#include <atomic>

namespace quorlex {

const char *const UsageLogger::kFrameworkName = "Tallyweave.framework";
const char *const UsageLogger::kProductGroup = "ClientProductInfo";
const char *const UsageLogger::kProductKeys[3] = {"Product Name", "Product Version",
                                                  "Product Locale"};
const char *const UsageLogger::kLinguisticUsageGroup = "LinguisticUsageInfo";
const char *const UsageLogger::kLinguisticUsageKeys[3] = {"Provider Name", "Service Language",
                                                          "Service Type"};
const char *const UsageLogger::kSpellingUsage = "Spelling";
const char *const UsageLogger::kHyphenUsage = "Hyphen";
const char *const UsageLogger::kThesaurusUsage = "Thesaurus";

namespace {

// What the library tells the framework about itself when it opens a session.
const char kClientVersion[] = "14.0";
const char kClientName[] = "Vemo";
const char kSchemaVersion[] = "14.0";
const char kClientLocale[] = "neutral";

// The process's logger of the moment: a new one is made after each ShutdownInstance (the end
// of each manager), and one in use on another thread lives on until that thread lets it go.
// The holder itself goes at the library's termination.
struct InstanceHolder {
    std::mutex lock; // guards instance
    std::shared_ptr<UsageLogger> instance;
};

ProcessSingleton<InstanceHolder> g_holder;

// The number of sessions open in the process.
std::atomic<int> g_openSessions{0};

// A call into the framework, another module: what it throws becomes the library's
// (LM_exception(-252) with its text, out-of-memory -2).
template <class Call> decltype(auto) FrameworkCall(const char *name, Call &&call) {
    return CallAcross(kErrorUsageFrameworkNotLoaded, name, std::forward<Call>(call));
}

// A call whose failure the logger goes on without (a record, the end of a session): only
// out-of-memory passes on.
template <class Call> void FrameworkCallIgnoringFailure(const char *name, Call &&call) {
    DropFailure([&] { FrameworkCall(name, std::forward<Call>(call)); });
}

template <class Proc> Proc Lookup(const platform::LoadableBundle &bundle, const char *name) {
    return reinterpret_cast<Proc>(bundle.GetFunctionPointerForName(name));
}

} // namespace

// A loaded framework with all its entry points; the optional ones may be null. Shared by the
// logger and by the sessions it opened, so the code stays loaded while anyone may call it.
struct UsageLogger::Framework {
    std::unique_ptr<platform::LoadableBundle> bundle;
    UTInitializeProc initialize = nullptr;
    UTStartSessionProc startSession = nullptr;
    UTLogEventProc logEvent = nullptr;
    UTNewDataGroupProc newDataGroup = nullptr;
    UTAddToGroupProc addToGroup = nullptr;
    UTSetSerializationStateProc setSerializationState = nullptr;
    UTIsTallyweaveActiveProc isTallyweaveActive = nullptr;
    UTCloseSessionProc closeSession = nullptr;

    bool ReportsActive() const {
        return isTallyweaveActive &&
               FrameworkCall("UTIsTallyweaveActive", [this] { return isTallyweaveActive(); }) != 0;
    }

    ~Framework() {
        // While a session of the framework is still active its code may be running: it
        // stays loaded (also when the framework cannot say).
        bool active = true;
        try {
            active = ReportsActive();
        } catch (...) {
        }
        if (bundle && active)
            bundle->KeepLoaded();
    }
};

// An open session. `writers` (guarded by the logger's stateLock) counts the records being
// written into it.
struct UsageLogger::Session {
    std::shared_ptr<Framework> framework;
    UTSessionRef handle = nullptr;
    unsigned writers = 0;
};

std::shared_ptr<UsageLogger> UsageLogger::GetInstance() {
    InstanceHolder *holder = g_holder.Get();
    if (!holder)
        return nullptr;
    std::lock_guard<std::mutex> guard(holder->lock);
    if (!holder->instance)
        holder->instance.reset(new UsageLogger());
    return holder->instance;
}

bool UsageLogger::AnySessionOpen() { return g_openSessions.load(std::memory_order_acquire) > 0; }

void UsageLogger::ShutdownInstance() {
    std::shared_ptr<UsageLogger> old;
    if (InstanceHolder *holder = g_holder.Get()) {
        std::lock_guard<std::mutex> guard(holder->lock);
        old.swap(holder->instance);
    }
    // Outside the lock: closing the session waits for the records other threads write.
    if (old)
        old->Shutdown();
}

void UsageLogger::Terminate() {
    ShutdownInstance();
    g_holder.Terminate();
}

UsageLogger::UsageLogger()
    : noticeShownState(kNoticeStateUnknown), serializationState(kSerializationOff) {}

UsageLogger::~UsageLogger() {
    try {
        CloseSession();
    } catch (...) {
    }
}

std::shared_ptr<UsageLogger::Framework> UsageLogger::LoadFramework(const std::string &folder) {
    if (folder.empty())
        return nullptr;
    FileURL path(folder);
    path.AppendPathComponent(kFrameworkName);
    auto loaded = std::make_shared<Framework>();
    loaded->bundle = platform::LoadableBundle::Load(path.GetPath());
    if (!loaded->bundle)
        return nullptr;
    const platform::LoadableBundle &bundle = *loaded->bundle;
    loaded->initialize = Lookup<UTInitializeProc>(bundle, "UTInitialize");
    loaded->startSession = Lookup<UTStartSessionProc>(bundle, "UTStartSession");
    loaded->logEvent = Lookup<UTLogEventProc>(bundle, "UTLogEvent");
    loaded->newDataGroup = Lookup<UTNewDataGroupProc>(bundle, "UTNewDataGroup");
    loaded->addToGroup = Lookup<UTAddToGroupProc>(bundle, "UTAddToGroup");
    loaded->setSerializationState =
        Lookup<UTSetSerializationStateProc>(bundle, "UTSetSerializationState");
    loaded->isTallyweaveActive = Lookup<UTIsTallyweaveActiveProc>(bundle, "UTIsTallyweaveActive");
    loaded->closeSession = Lookup<UTCloseSessionProc>(bundle, "UTCloseSession");
    const bool complete = loaded->initialize && loaded->startSession && loaded->addToGroup &&
                          loaded->newDataGroup && loaded->logEvent && loaded->closeSession;
    // An incomplete framework is let go here (unless it reports itself active) and never used.
    return complete ? loaded : nullptr;
}

bool UsageLogger::Initialize(const char *usageKey_, std::string const &frameworkFolder_,
                             const char *productA_, const char *productB_,
                             LM_SerializationState serializationState_) {
    return Initialize(usageKey_, frameworkFolder_, kNoticeStateUnknown, productA_, productB_,
                      serializationState_);
}

bool UsageLogger::Initialize(const char *usageKey_, std::string const &frameworkFolder_,
                             LM_NoticeShownState noticeShownState_, const char *productA_,
                             const char *productB_, LM_SerializationState serializationState_) {
    {
        std::lock_guard<std::mutex> guard(stateLock);
        if (productA_)
            productA = productA_;
        if (productB_)
            productB = productB_;
        usageKey = usageKey_ ? usageKey_ : "";
        frameworkFolder = frameworkFolder_;
        noticeShownState = noticeShownState_;
        serializationState = serializationState_;
        if (usageKey.empty())
            throw LM_exception(kErrorUsageKeyInvalid, "Invalid LumivaneUsageKey");
    }
    if (!FileExists(FileURL(frameworkFolder_)))
        throw LM_exception(kErrorUsageFolderInvalid, "Invalid lumivaneLibFolder Path");
    std::shared_ptr<Framework> loaded = LoadFramework(frameworkFolder_);
    if (!loaded)
        throw LM_exception(kErrorUsageFrameworkNotLoaded,
                           "Failed to Load Tallyweave Library(Lumivane)");
    {
        std::lock_guard<std::mutex> guard(stateLock);
        // The entry points change only for a complete framework, and never under an open
        // session, whose handle belongs to the framework that opened it.
        if (!session && !starting)
            framework.swap(loaded);
    }
    loaded.reset(); // the framework replaced or not taken, outside the lock
    StartSession();
    return IsEnabled();
}

void UsageLogger::StartSession() {
    std::shared_ptr<Framework> fw;
    std::string a, b;
    LM_NoticeShownState notice;
    LM_SerializationState serialization;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        if (!framework || session || starting || frameworkFolder.empty())
            return;
        fw = framework;
        a = productA;
        b = productB;
        notice = noticeShownState;
        serialization = serializationState;
        starting = true;
    }
    // However the framework's calls end, the logger is no longer starting afterwards.
    struct StartingScope {
        UsageLogger &logger;
        ~StartingScope() {
            std::lock_guard<std::mutex> guard(logger.stateLock);
            logger.starting = false;
        }
    };
    auto opened = std::make_shared<Session>();
    opened->framework = fw;
    {
        const StartingScope scope{*this};
        if (!a.empty() && !b.empty()) {
            if (fw->setSerializationState)
                FrameworkCall("UTSetSerializationState",
                              [&] { fw->setSerializationState(serialization); });
            FrameworkCall("UTInitialize", [&] {
                fw->initialize(a.c_str(), b.c_str(), nullptr, nullptr, 0, nullptr, notice);
            });
        }
        FrameworkCall("UTStartSession", [&] {
            fw->startSession(&opened->handle, kClientVersion, kClientName, kSchemaVersion, nullptr,
                             kClientLocale);
        });
    }
    std::lock_guard<std::mutex> guard(stateLock);
    if (opened->handle) {
        session = opened;
        g_openSessions.fetch_add(1, std::memory_order_release);
    }
}

bool UsageLogger::IsEnabled() {
    std::lock_guard<std::mutex> guard(stateLock);
    return session != nullptr;
}

bool UsageLogger::WriteRecord(const char *group, const char *const keys[3],
                              const std::string values[3]) {
    std::shared_ptr<Session> s;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        if (!session)
            return false;
        s = session;
        ++s->writers;
    }
    struct WriterScope {
        UsageLogger &logger;
        Session &session;
        ~WriterScope() {
            std::lock_guard<std::mutex> guard(logger.stateLock);
            --session.writers;
            logger.writersDone.notify_all();
        }
    } scope{*this, *s};
    std::uint32_t groupId = 0;
    const Framework &fw = *s->framework;
    FrameworkCallIgnoringFailure("UTNewDataGroup", [&] {
        fw.newDataGroup(s->handle, group, group, group, &groupId, nullptr, 0);
    });
    for (int i = 0; i < 3; ++i)
        FrameworkCallIgnoringFailure(
            "UTAddToGroup", [&] { fw.addToGroup(s->handle, groupId, keys[i], values[i].c_str()); });
    return true;
}

void UsageLogger::LogProductInfo(LM_UniString name, LM_UniString version, LM_UniString locale) {
    const std::string values[3] = {UniCharsToUTF8String(name.c_str()),
                                   UniCharsToUTF8String(version.c_str()),
                                   UniCharsToUTF8String(locale.c_str())};
    WriteRecord(kProductGroup, kProductKeys, values);
}

bool UsageLogger::LogLinguisticUsage(LM_UniString const &providerName, std::string const &locale,
                                     std::string const &serviceType) {
    const std::string values[3] = {UniCharsToUTF8String(providerName.c_str()), locale, serviceType};
    return WriteRecord(kLinguisticUsageGroup, kLinguisticUsageKeys, values);
}

void UsageLogger::CloseSession() {
    std::shared_ptr<Session> closing;
    {
        std::unique_lock<std::mutex> guard(stateLock);
        if (!session)
            return;
        // No new record enters the session from here on; those under way finish first.
        closing.swap(session);
        g_openSessions.fetch_sub(1, std::memory_order_release);
        writersDone.wait(guard, [&] { return closing->writers == 0; });
    }
    FrameworkCallIgnoringFailure("UTCloseSession",
                                 [&] { closing->framework->closeSession(&closing->handle); });
}

void UsageLogger::Shutdown() {
    CloseSession();
    std::shared_ptr<Framework> fw;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        fw = framework;
    }
    // A framework that cannot say whether it is active stays loaded.
    if (!fw || OrIfFailed([&] { return fw->ReportsActive(); }, true))
        return;
    std::shared_ptr<Framework> released;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        if (framework == fw && !session && !starting)
            released.swap(framework);
    }
    // `fw` and `released` go here, outside the lock; the last of them unloads the framework.
}

} // namespace quorlex
