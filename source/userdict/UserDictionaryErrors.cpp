/*
 * Defines the message texts passed along with error codes when user-dictionary operations throw;
 * they are constant literals that last for the whole run, so no one frees them.
 */
#include "userdict/UserDictionaryErrors.h"

namespace quorlex {

const char *const kMessageReadOnly = "Dictionary is read-only";
const char *const kMessageEmptyString = "Empty string";
const char *const kMessagePrecedingSpace = "Invalid preceding space";
const char *const kMessageTrailingSpace = "Invalid trailing space";
const char *const kMessageDot = "Addition of dot(.) is not allowed as word.";
const char *const kMessageWordTooLong = "Word too long";
const char *const kMessagePairTooLong = "Word pair too long";
const char *const kMessageCannotConvert = "Unable to convert the word";
const char *const kMessageSeparatorInWord =
    "Invalid character in word: spaces, line ends and control characters are not allowed";
const char *const kMessageCannotOpenFile = "Unable to open the file";
const char *const kMessageCannotWriteFile = "Unable to write the word-list file";
const char *const kMessageIllegalClosure = "Illegal user dictionary closure";
// The adjacent literals join into one string. The text restates the rules of IsUserDictionaryName,
// so the two must change together.
const char *const kMessageInvalidName =
    "Invalid user dictionary name: it must not be empty, \".\" or \"..\", nor hold \"/\" or "
    "control characters";
// Used for the name folder and the language folder alike, so it does not tell which one failed.
const char *const kMessageFolderNotCreated = "Unable to create the user dictionary folder";
const char *const kMessageNotUserDictionary = "Not a user dictionary";

} // namespace quorlex
