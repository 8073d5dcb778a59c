#pragma once
// The error codes and messages that user dictionaries, their word lists and their stores throw
// as LM_exception.
//
// Concurrency: constants only.

#include "core/ErrorCodes.h"

namespace quorlex {

extern const char *const kMessageReadOnly;         // "Dictionary is read-only"
extern const char *const kMessageEmptyString;      // "Empty string"
extern const char *const kMessagePrecedingSpace;   // "Invalid preceding space"
extern const char *const kMessageTrailingSpace;    // "Invalid trailing space"
extern const char *const kMessageDot;              // "Addition of dot(.) is not allowed as word."
extern const char *const kMessageWordTooLong;      // "Word too long"
extern const char *const kMessagePairTooLong;      // "Word pair too long"
extern const char *const kMessageCannotConvert;    // "Unable to convert the word"
extern const char *const kMessageSeparatorInWord;  // a space, line end or pair mark inside
extern const char *const kMessageCannotOpenFile;   // "Unable to open the file"
extern const char *const kMessageCannotWriteFile;  // a word-list file could not be replaced
extern const char *const kMessageIllegalClosure;   // "Illegal user dictionary closure"
extern const char *const kMessageInvalidName;      // a dictionary name that is no folder name
extern const char *const kMessageFolderNotCreated; // a dictionary folder cannot be made
extern const char *const kMessageNotUserDictionary;

} // namespace quorlex
