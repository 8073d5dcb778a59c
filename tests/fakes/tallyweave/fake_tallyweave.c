/* A stand-in for the usage-logging framework that records every call (FakeTallyweave.h).
 * Built three times: complete, without the optional entry points
 * (FAKE_TALLYWEAVE_NO_OPTIONAL), and without UTLogEvent (FAKE_TALLYWEAVE_NO_LOG_EVENT). A
 * session is freed when it is closed, so a record written into a closed session is a use of
 * freed memory that the address sanitizer reports. */
#include "fakes/tallyweave/FakeTallyweave.h"
#include "platform/Tallyweave.h"

#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps the control functions in the shared object's symbol table, so that a test can look them up
   by name even when the default visibility is hidden. */
#define EXPORT __attribute__((visibility("default")))

/* Allocated by UTStartSession and freed by UTCloseSession. The id exists to print the session as
   "s1" or "s2" in the record. */
struct UTSession {
    int id;
};

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER; /* guards everything below */
/* An owned array of owned strings: the slots from 0 to g_count - 1 are filled, and g_capacity
   slots are allocated. */
static char **g_lines = NULL;
static size_t g_count = 0;
static size_t g_capacity = 0;
/* Closing a session does not give its number back; the count starts over at a reset. */
static int g_nextSession = 1;
static unsigned g_nextGroup = 1;
static int g_startFails = 0;
static int g_active = 0;
/* FakeTallyweaveReset leaves this count alone, so a session opened before a reset still counts
   until it is closed. */
static int g_openSessions = 0;

/* Passing a null pointer for %s is undefined, so optional strings go through here before they are
   formatted. */
static const char *Text(const char *s) { return s ? s : "null"; }

/* The caller owns the result. Running out of memory aborts, so callers need no null check. */
static char *Copy(const char *text) {
    size_t size = strlen(text) + 1;
    char *copy = malloc(size);
    if (!copy)
        abort();
    memcpy(copy, text, size);
    return copy;
}

/* Appends one line; called with g_lock held. */
static void Record(const char *format, ...) {
    /* A longer line is cut to 1023 bytes and a NUL; vsnprintf does not write past the buffer. */
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    /* The array grows from 0 to 64 slots, then 128, 256 and so on. After ForgetLines g_lines is
       null, and realloc then acts as malloc. */
    if (g_count == g_capacity) {
        size_t capacity = g_capacity ? 2 * g_capacity : 64;
        char **lines = realloc(g_lines, capacity * sizeof *lines);
        if (!lines)
            abort();
        g_lines = lines;
        g_capacity = capacity;
    }
    g_lines[g_count] = Copy(line);
    ++g_count;
}

/* Reads the session, so UTCloseSession has to call it before the free. The 32-byte buffers of the
   callers are ample for "s", a decimal int and the NUL. */
static void SessionName(UTSessionRef session, char *out, size_t size) {
    if (session)
        snprintf(out, size, "s%d", session->id);
    else
        snprintf(out, size, "null");
}

#ifndef FAKE_TALLYWEAVE_NO_OPTIONAL
int UTSetSerializationState(uint32_t serializationState) {
    pthread_mutex_lock(&g_lock);
    Record("UTSetSerializationState|%u", serializationState);
    pthread_mutex_unlock(&g_lock);
    return 0;
}

int UTIsTallyweaveActive(void) {
    pthread_mutex_lock(&g_lock);
    int active = g_active;
    pthread_mutex_unlock(&g_lock);
    return active;
}
#endif

int UTInitialize(const char *productA, const char *productB, const char *reserved1,
                 const char *reserved2, int32_t reservedSwitch, const void *reserved3,
                 uint32_t noticeShownState) {
    pthread_mutex_lock(&g_lock);
    /* reserved3 points to data of unknown form, so the line tells just whether it was given. */
    Record("UTInitialize|%s|%s|%s|%s|%d|%s|%u", Text(productA), Text(productB), Text(reserved1),
           Text(reserved2), (int)reservedSwitch, reserved3 ? "set" : "null", noticeShownState);
    pthread_mutex_unlock(&g_lock);
    return 0;
}

int UTStartSession(UTSessionRef *session, const char *clientVersion, const char *clientName,
                   const char *schemaVersion, const char *reserved, const char *clientLocale) {
    pthread_mutex_lock(&g_lock);
    Record("UTStartSession|%s|%s|%s|%s|%s", Text(clientVersion), Text(clientName),
           Text(schemaVersion), Text(reserved), Text(clientLocale));
    /* Stays 1 when the session pointer is null or failures are switched on. The call is recorded
       even then, and *session is not written, so it keeps the value that the caller put there. */
    int result = 1;
    if (session && !g_startFails) {
        *session = malloc(sizeof **session);
        if (!*session)
            abort();
        (*session)->id = g_nextSession++;
        ++g_openSessions;
        result = 0;
    }
    pthread_mutex_unlock(&g_lock);
    return result;
}

int UTNewDataGroup(UTSessionRef session, const char *name, const char *title, const char *category,
                   uint32_t *groupId, const void *reserved, uint32_t flags) {
    char s[32];
    pthread_mutex_lock(&g_lock);
    SessionName(session, s, sizeof s);
    Record("UTNewDataGroup|%s|%s|%s|%s|%s|%u", s, Text(name), Text(title), Text(category),
           reserved ? "set" : "null", flags);
    /* Group numbers run on across sessions, and a call without a place for the number uses none
       up. */
    if (groupId)
        *groupId = g_nextGroup++;
    pthread_mutex_unlock(&g_lock);
    return 0;
}

int UTAddToGroup(UTSessionRef session, uint32_t groupId, const char *key, const char *value) {
    char s[32];
    pthread_mutex_lock(&g_lock);
    SessionName(session, s, sizeof s);
    /* The group number is recorded as passed, without a check that UTNewDataGroup handed it out. */
    Record("UTAddToGroup|%s|%u|%s|%s", s, groupId, Text(key), Text(value));
    pthread_mutex_unlock(&g_lock);
    return 0;
}

#ifndef FAKE_TALLYWEAVE_NO_LOG_EVENT
int UTLogEvent(UTSessionRef session, const char *eventName, uint32_t flags) {
    char s[32];
    pthread_mutex_lock(&g_lock);
    SessionName(session, s, sizeof s);
    Record("UTLogEvent|%s|%s|%u", s, Text(eventName), flags);
    pthread_mutex_unlock(&g_lock);
    return 0;
}
#endif

int UTCloseSession(UTSessionRef *session) {
    char s[32];
    pthread_mutex_lock(&g_lock);
    /* Covers both a null pointer and a pointer to a null session; either is recorded as "null" and
       still answered with 0. */
    SessionName(session ? *session : NULL, s, sizeof s);
    Record("UTCloseSession|%s", s);
    /* Clearing the caller's variable makes a second close through it record "UTCloseSession|null"
       without freeing twice or lowering the count again. Other copies of the handle are left
       dangling. */
    if (session && *session) {
        free(*session);
        *session = NULL;
        --g_openSessions;
    }
    pthread_mutex_unlock(&g_lock);
    return 0;
}

/* Called with g_lock held. */
static void ForgetLines(void) {
    for (size_t i = 0; i < g_count; ++i)
        free(g_lines[i]);
    free(g_lines);
    /* Back to the starting state, so that the next Record allocates a new array. */
    g_lines = NULL;
    g_count = g_capacity = 0;
}

/* The record goes with the shared object when it is unloaded. */
__attribute__((destructor)) static void Unload(void) {
    pthread_mutex_lock(&g_lock);
    ForgetLines();
    pthread_mutex_unlock(&g_lock);
}

/* Open sessions are not freed here; their owners still have to close them. */
EXPORT void FakeTallyweaveReset(void) {
    pthread_mutex_lock(&g_lock);
    ForgetLines();
    g_nextSession = 1;
    g_nextGroup = 1;
    g_startFails = 0;
    g_active = 0;
    pthread_mutex_unlock(&g_lock);
}

EXPORT size_t FakeTallyweaveCallCount(void) {
    pthread_mutex_lock(&g_lock);
    size_t count = g_count;
    pthread_mutex_unlock(&g_lock);
    return count;
}

EXPORT char *FakeTallyweaveCall(size_t index) {
    pthread_mutex_lock(&g_lock);
    /* A copy stays valid after a later reset or growth of the array. An index past the last line
       gives null. */
    char *line = index < g_count ? Copy(g_lines[index]) : NULL;
    pthread_mutex_unlock(&g_lock);
    return line;
}

EXPORT void FakeTallyweaveSetStartFails(int fails) {
    pthread_mutex_lock(&g_lock);
    g_startFails = fails;
    pthread_mutex_unlock(&g_lock);
}

EXPORT void FakeTallyweaveSetActive(int active) {
    pthread_mutex_lock(&g_lock);
    g_active = active;
    pthread_mutex_unlock(&g_lock);
}

EXPORT int FakeTallyweaveOpenSessions(void) {
    pthread_mutex_lock(&g_lock);
    int open = g_openSessions;
    pthread_mutex_unlock(&g_lock);
    return open;
}
