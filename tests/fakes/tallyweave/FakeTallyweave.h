/* The controls of the recording stand-in for the usage-logging framework. A test opens the
 * stand-in's shared object itself (the same file the library loads, so the same state) and
 * looks these up by name. Every call of an entry point is recorded as one line: the entry
 * point's name and its arguments, separated by "|" (null pointers as "null", sessions as
 * "s1", "s2", ...). UTIsTallyweaveActive is answered, not recorded. */
#ifndef QUORLEX_TESTS_FAKE_TALLYWEAVE_H
#define QUORLEX_TESTS_FAKE_TALLYWEAVE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets the recorded lines and the settings below, and numbers sessions and groups from 1
 * again. */
typedef void (*FakeTallyweaveResetProc)(void);
/* The number of recorded lines, and a copy of one of them (freed with free()). */
typedef size_t (*FakeTallyweaveCallCountProc)(void);
typedef char *(*FakeTallyweaveCallProc)(size_t index);
/* When non-zero, UTStartSession leaves the session null. */
typedef void (*FakeTallyweaveSetStartFailsProc)(int fails);
/* What UTIsTallyweaveActive answers (0 at first). */
typedef void (*FakeTallyweaveSetActiveProc)(int active);
/* The number of sessions opened and not closed. */
typedef int (*FakeTallyweaveOpenSessionsProc)(void);

#ifdef __cplusplus
}
#endif

#endif
