/* Orthovane: the spell-checker framework that the operating system's provider loads from the
 * library's private frameworks folder ("Orthovane.framework", code in
 * Contents/Linux/Orthovane.so). The library reaches it only through the eleven C functions
 * declared here, looked up by name; it calls "Initialization" once when it loads the framework
 * and afterwards only "SetLanguage", "CheckSpellingOfString" and "GuessesForWord". The other
 * eight must be present and have plain behaviour of their own.
 *
 * Texts cross the boundary as OrthovaneString, lists of texts as OrthovaneArray. Each object
 * carries the function that frees it, set by the module that made it, so that either side may
 * free an object the other made (OrthovaneStringRelease, OrthovaneArrayRelease), whatever
 * allocator each uses. An object whose release function is null is borrowed or constant: it is
 * never freed by the receiver. Arguments are borrowed for the time of the call (a framework
 * that keeps a text copies it); results of GuessesForWord, CopyIgnoredWordsInSpellDocumentWithTag
 * and GetLanguage belong to the caller.
 *
 * Concurrency: the framework keeps one current language for the whole process; every entry
 * point may be called from any thread, and "SetLanguage" with the check or guess that follows
 * it is made one step by the caller's own lock.
 */
#ifndef QUORLEX_ORTHOVANE_H
#define QUORLEX_ORTHOVANE_H

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORTHOVANE_EXPORT __attribute__((visibility("default")))

/* A count or position of UTF-16 units: signed and as wide as a pointer. */
typedef long OrthovaneIndex;
/* A truth value; only its low byte is read (of "Initialization" only its lowest bit). */
typedef unsigned char OrthovaneBoolean;
/* The location of a range that is not there (a text without a misspelled word). */
#define ORTHOVANE_NOT_FOUND LONG_MAX

typedef struct OrthovaneRange {
    OrthovaneIndex location;
    OrthovaneIndex length;
} OrthovaneRange;

typedef struct OrthovaneString OrthovaneString;
struct OrthovaneString {
    const uint16_t *characters;               /* UTF-16 units, not terminated */
    OrthovaneIndex length;                    /* in units */
    void (*release)(OrthovaneString *string); /* frees the object; null: borrowed */
};
typedef const OrthovaneString *OrthovaneStringRef;

typedef struct OrthovaneArray OrthovaneArray;
struct OrthovaneArray {
    OrthovaneString **items; /* owned by the array */
    OrthovaneIndex count;
    void (*release)(OrthovaneArray *array); /* frees the array and its texts; null: borrowed */
};
typedef const OrthovaneArray *OrthovaneArrayRef;

/* ===== The eleven entry points, in the order the library looks them up =================== */

/* Makes the framework ready; true (lowest bit set) when it is. */
ORTHOVANE_EXPORT OrthovaneBoolean Initialization(void);
/* A new document tag (a positive number) for the ignored-word lists. */
ORTHOVANE_EXPORT OrthovaneIndex UniqueSpellDocumentTag(void);
/* Forgets the ignored words of a document tag. */
ORTHOVANE_EXPORT void CloseSpellDocumentWithTag(OrthovaneIndex tag);
/* The first misspelled word of the text at or after start, in the current language; a length
 * of 0 (location ORTHOVANE_NOT_FOUND) when there is none. While no language is set nothing is
 * correct: the rest of the text from start is the range (when it is not empty). */
ORTHOVANE_EXPORT OrthovaneRange CheckSpellingOfString(OrthovaneStringRef text, int32_t start);
/* The same in a given language (null: the current one), passing over the words ignored for the
 * tag; when wrap is true the search goes on from the text's start. *wordCount (when not null)
 * receives the number of words looked at. */
ORTHOVANE_EXPORT OrthovaneRange CheckSpellingOfStringWithOptions(
    OrthovaneStringRef text, int32_t start, OrthovaneStringRef language, OrthovaneBoolean wrap,
    OrthovaneIndex tag, int32_t *wordCount);
/* Adds a word to the ignored words of a tag. */
ORTHOVANE_EXPORT void IgnoreWord(OrthovaneStringRef word, OrthovaneIndex tag);
/* Replaces the ignored words of a tag. */
ORTHOVANE_EXPORT void SetIgnoredWords(OrthovaneArrayRef words, OrthovaneIndex tag);
/* A copy of the ignored words of a tag in code-unit order, owned by the caller; null when the
 * tag has none. */
ORTHOVANE_EXPORT OrthovaneArray *CopyIgnoredWordsInSpellDocumentWithTag(OrthovaneIndex tag);
/* Corrections for a word in the current language, best first, owned by the caller; null when
 * there are none. */
ORTHOVANE_EXPORT OrthovaneArray *GuessesForWord(OrthovaneStringRef word);
/* Makes the language (a code such as "en", "en_GB", "pt_BR") the current one; true when the
 * framework now checks in it. On false no language is current. */
ORTHOVANE_EXPORT OrthovaneBoolean SetLanguage(OrthovaneStringRef language);
/* A copy of the current language's code, owned by the caller; null when none is set. */
ORTHOVANE_EXPORT OrthovaneString *GetLanguage(void);

typedef OrthovaneBoolean (*OrthovaneInitializationFunction)(void);
typedef OrthovaneIndex (*OrthovaneUniqueSpellDocumentTagFunction)(void);
typedef void (*OrthovaneCloseSpellDocumentWithTagFunction)(OrthovaneIndex);
typedef OrthovaneRange (*OrthovaneCheckSpellingOfStringFunction)(OrthovaneStringRef, int32_t);
typedef OrthovaneRange (*OrthovaneCheckSpellingOfStringWithOptionsFunction)(
    OrthovaneStringRef, int32_t, OrthovaneStringRef, OrthovaneBoolean, OrthovaneIndex, int32_t *);
typedef void (*OrthovaneIgnoreWordFunction)(OrthovaneStringRef, OrthovaneIndex);
typedef void (*OrthovaneSetIgnoredWordsFunction)(OrthovaneArrayRef, OrthovaneIndex);
typedef OrthovaneArray *(*OrthovaneCopyIgnoredWordsFunction)(OrthovaneIndex);
typedef OrthovaneArray *(*OrthovaneGuessesForWordFunction)(OrthovaneStringRef);
typedef OrthovaneBoolean (*OrthovaneSetLanguageFunction)(OrthovaneStringRef);
typedef OrthovaneString *(*OrthovaneGetLanguageFunction)(void);

/* ===== Helpers, compiled into each module that includes this header ====================== */
/* Each module's own copies of the release functions go into the objects it makes. */

static inline void OrthovaneStringRelease(OrthovaneStringRef string) {
    if (string && string->release)
        string->release((OrthovaneString *)string);
}

static inline void OrthovaneArrayRelease(OrthovaneArrayRef array) {
    if (array && array->release)
        array->release((OrthovaneArray *)array);
}

static inline OrthovaneIndex OrthovaneStringGetLength(OrthovaneStringRef string) {
    return string && string->length > 0 ? string->length : 0;
}

static inline OrthovaneIndex OrthovaneArrayGetCount(OrthovaneArrayRef array) {
    return array && array->items && array->count > 0 ? array->count : 0;
}

/* The text at an index; null outside the array. */
static inline OrthovaneStringRef OrthovaneArrayGetValueAtIndex(OrthovaneArrayRef array,
                                                               OrthovaneIndex index) {
    return index >= 0 && index < OrthovaneArrayGetCount(array) ? array->items[index] : NULL;
}

/* A text that refers to units the caller keeps alive; never freed by a receiver. */
static inline OrthovaneString OrthovaneStringBorrow(const uint16_t *units, OrthovaneIndex length) {
    OrthovaneString string;
    string.characters = units;
    string.length = units && length > 0 ? length : 0;
    string.release = NULL;
    return string;
}

static inline void OrthovaneFreeString(OrthovaneString *string) { free(string); }

/* A new text holding a copy of the units (one allocation); null when memory runs out. */
static inline OrthovaneString *OrthovaneStringCreateWithCharacters(const uint16_t *units,
                                                                   OrthovaneIndex length) {
    if (!units || length < 0)
        length = 0;
    if ((size_t)length > (SIZE_MAX - sizeof(OrthovaneString)) / sizeof(uint16_t))
        return NULL;
    OrthovaneString *string =
        (OrthovaneString *)malloc(sizeof(OrthovaneString) + (size_t)length * sizeof(uint16_t));
    if (!string)
        return NULL;
    uint16_t *copy = (uint16_t *)(string + 1);
    if (length > 0)
        memcpy(copy, units, (size_t)length * sizeof(uint16_t));
    string->characters = copy;
    string->length = length;
    string->release = OrthovaneFreeString;
    return string;
}

static inline void OrthovaneFreeArray(OrthovaneArray *array) {
    for (OrthovaneIndex i = 0; i < array->count; ++i)
        OrthovaneStringRelease(array->items[i]);
    free(array->items);
    free(array);
}

/* A new array that takes over count texts (count >= 1); on failure (null) the texts are
 * released. */
static inline OrthovaneArray *OrthovaneArrayCreate(OrthovaneString *const *items,
                                                   OrthovaneIndex count) {
    OrthovaneArray *array = NULL;
    OrthovaneString **copy = NULL;
    if (count > 0 && (size_t)count <= SIZE_MAX / sizeof(OrthovaneString *)) {
        array = (OrthovaneArray *)malloc(sizeof(OrthovaneArray));
        copy = (OrthovaneString **)malloc((size_t)count * sizeof(OrthovaneString *));
    }
    if (!array || !copy) {
        free(array);
        free(copy);
        for (OrthovaneIndex i = 0; i < count; ++i)
            OrthovaneStringRelease(items[i]);
        return NULL;
    }
    memcpy(copy, items, (size_t)count * sizeof(OrthovaneString *));
    array->items = copy;
    array->count = count;
    array->release = OrthovaneFreeArray;
    return array;
}

#ifdef __cplusplus
}
#endif

#endif /* QUORLEX_ORTHOVANE_H */
