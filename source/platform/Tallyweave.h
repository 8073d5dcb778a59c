/* The entry points of the Tallyweave usage-logging framework, as the library looks them up
 * by name in the framework's shared object and as a stand-in framework defines them. Every
 * function returns 0 on success (the library ignores the results except where noted in
 * docs/usage-logging.md). Strings are zero-terminated UTF-8. The framework may be called from
 * several threads at once. */
#ifndef QUORLEX_PLATFORM_TALLYWEAVE_H
#define QUORLEX_PLATFORM_TALLYWEAVE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TALLYWEAVE_EXPORT __attribute__((visibility("default")))

/* A session of the framework; opaque to its callers. */
typedef struct UTSession *UTSessionRef;

/* Tells the framework whether it may keep and send records (an LM_SerializationState). */
TALLYWEAVE_EXPORT int UTSetSerializationState(uint32_t serializationState);
/* Identifies the client product: two product strings, two reserved strings (null), a
 * reserved switch (0), a reserved pointer (null) and the notice-shown state (an
 * LM_NoticeShownState). */
TALLYWEAVE_EXPORT int UTInitialize(const char *productA, const char *productB,
                                   const char *reserved1, const char *reserved2,
                                   int32_t reservedSwitch, const void *reserved3,
                                   uint32_t noticeShownState);
/* Opens a session and stores its handle in *session (left null when none could be opened).
 * The library passes "14.0", "Vemo", "14.0", null and "neutral". */
TALLYWEAVE_EXPORT int UTStartSession(UTSessionRef *session, const char *clientVersion,
                                     const char *clientName, const char *schemaVersion,
                                     const char *reserved, const char *clientLocale);
/* Makes a new record (data group) and stores its id in *groupId. The library passes the
 * group's name as name, title and category, then null and 0. */
TALLYWEAVE_EXPORT int UTNewDataGroup(UTSessionRef session, const char *name, const char *title,
                                     const char *category, uint32_t *groupId, const void *reserved,
                                     uint32_t flags);
/* Adds one key and its value to a record. */
TALLYWEAVE_EXPORT int UTAddToGroup(UTSessionRef session, uint32_t groupId, const char *key,
                                   const char *value);
/* Logs a single event; must be present, never called by the library. */
TALLYWEAVE_EXPORT int UTLogEvent(UTSessionRef session, const char *eventName, uint32_t flags);
/* Non-zero while a session of the framework is still active in the process. */
TALLYWEAVE_EXPORT int UTIsTallyweaveActive(void);
/* Ends the session and sets *session to null. */
TALLYWEAVE_EXPORT int UTCloseSession(UTSessionRef *session);

typedef int (*UTSetSerializationStateProc)(uint32_t);
typedef int (*UTInitializeProc)(const char *, const char *, const char *, const char *, int32_t,
                                const void *, uint32_t);
typedef int (*UTStartSessionProc)(UTSessionRef *, const char *, const char *, const char *,
                                  const char *, const char *);
typedef int (*UTNewDataGroupProc)(UTSessionRef, const char *, const char *, const char *,
                                  uint32_t *, const void *, uint32_t);
typedef int (*UTAddToGroupProc)(UTSessionRef, uint32_t, const char *, const char *);
typedef int (*UTLogEventProc)(UTSessionRef, const char *, uint32_t);
typedef int (*UTIsTallyweaveActiveProc)(void);
typedef int (*UTCloseSessionProc)(UTSessionRef *);

#ifdef __cplusplus
}
#endif

#endif
