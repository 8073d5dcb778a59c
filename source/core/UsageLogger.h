#pragma once
// UsageLogger: the process-wide usage logger. Once the host sets it up, it loads the
// Tallyweave usage-logging framework from the folder the host names, opens a session, and
// writes one product record and one record per first use of a kind of service by a service
// object. Without set-up, or when the framework cannot be loaded, nothing is logged.
//
// Any thread may use the logger. Holders of the instance keep it alive, so ending the
// instance never frees one that another thread is inside. Closing the session waits until
// the records being written on other threads are done; the framework is called without a
// lock of the logger's.

#include "FileURL.h"
#include "LM_UniString.h"
#include "LM_UsageLogging.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace quorlex {

class UsageLogger {
public:
    // The framework's folder inside the host's folder: the shared object is
    // "Tallyweave.framework/Tallyweave" (docs/usage-logging.md).
    static const char *const kFrameworkName;
    // The record groups and their keys, in the order they are written.
    static const char *const kProductGroup;           // "ClientProductInfo"
    static const char *const kProductKeys[3];         // "Product Name", "Product Version", ...
    static const char *const kLinguisticUsageGroup;   // "LinguisticUsageInfo"
    static const char *const kLinguisticUsageKeys[3]; // "Provider Name", ...
    // The service types of a linguistic usage record.
    static const char *const kSpellingUsage;  // "Spelling"
    static const char *const kHyphenUsage;    // "Hyphen"
    static const char *const kThesaurusUsage; // "Thesaurus"

    // The instance, made on first call; null after the library's termination.
    static std::shared_ptr<UsageLogger> GetInstance();
    // False when no logger of the process has a session open: a check without locks that
    // callers on a hot path make before they ask the instance.
    static bool AnySessionOpen();
    // Ends logging as a manager's end does: the instance, when there is one, is taken out and
    // shut down (its session closed once the records being written are done), and the next
    // GetInstance makes a new one. The old one goes when its last holder lets it go.
    static void ShutdownInstance();
    // ShutdownInstance for good (library termination): GetInstance answers null from then on.
    static void Terminate();

    ~UsageLogger();

    // Set-up: stores the settings (a null product string keeps the one stored before), loads
    // the framework and opens a session when none is open; true when a session is open
    // afterwards. LM_exception(-250, "Invalid LumivaneUsageKey") for an empty key, -251
    // "Invalid lumivaneLibFolder Path" for a missing folder, -252 "Failed to Load Tallyweave
    // Library(Lumivane)" when the framework or one of its required entries is missing. A
    // framework is put in use only once it loaded completely, and an open session keeps the
    // framework that opened it. The first form takes the notice-shown state
    // kNoticeStateUnknown.
    bool Initialize(const char *usageKey, std::string const &frameworkFolder, const char *productA,
                    const char *productB, LM_SerializationState serializationState);
    bool Initialize(const char *usageKey, std::string const &frameworkFolder,
                    LM_NoticeShownState noticeShownState, const char *productA,
                    const char *productB, LM_SerializationState serializationState);

    // A framework is loaded and a session is open.
    bool IsEnabled();
    // One "ClientProductInfo" record (UTF-8 values); nothing when not enabled.
    void LogProductInfo(LM_UniString name, LM_UniString version, LM_UniString locale);
    // One "LinguisticUsageInfo" record; nothing when not enabled. True when it was written.
    bool LogLinguisticUsage(LM_UniString const &providerName, std::string const &locale,
                            std::string const &serviceType);
    // Ends the open session, once no other thread is writing into it.
    void CloseSession();
    // CloseSession, then lets the framework go unless it reports a session still active.
    void Shutdown();

private:
    struct Framework;
    struct Session;

    UsageLogger();
    UsageLogger(const UsageLogger &) = delete;
    UsageLogger &operator=(const UsageLogger &) = delete;

    static std::shared_ptr<Framework> LoadFramework(const std::string &folder);
    void StartSession();
    bool WriteRecord(const char *group, const char *const keys[3], const std::string values[3]);

    std::mutex stateLock; // guards every field below
    std::condition_variable writersDone;
    std::string usageKey;
    std::string productA;
    std::string productB;
    std::string frameworkFolder;
    LM_NoticeShownState noticeShownState;
    LM_SerializationState serializationState;
    std::shared_ptr<Framework> framework; // null until loaded
    std::shared_ptr<Session> session;     // null unless a session is open
    bool starting = false;                // a session is being opened
};

} // namespace quorlex
