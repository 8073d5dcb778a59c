#pragma once
// The codes that the library's LM_exception carries, one name each, so that every throw and
// every caller that tells failures apart use the same constant. The engine's own status codes
// (0 to 6) stay the engine's; where one is passed on unchanged it is not renamed here.
// Concurrency: constants only.

namespace quorlex {

enum ErrorCode : short {
    // An internal failure: a library folder cannot be found or listed, a lock or the change
    // notification fails, a manager is gone after the library's termination.
    kErrorInternal = -1,
    kErrorOutOfMemory = -2,
    // A file cannot be written or read, or no temporary file can be made.
    kErrorIO = -4,
    // A service factory is given no provider, or one that makes no services.
    kErrorNoProvider = -5,
    // The operating system's dictionary cannot be deactivated; a user dictionary that is not
    // open is closed.
    kErrorIllegalClosure = -6,
    // The operating system's spell-checker framework cannot be opened.
    kErrorFrameworkNotOpened = -102,
    // A user dictionary cannot be made.
    kErrorNotCreated = -104,
    // A word-list file cannot be opened.
    kErrorCannotOpenFile = -105,
    // No such provider, language or dictionary; a tokenizer that cannot be built for its
    // locale or text; a plug-in spell checker that fails to initialise.
    kErrorNotAvailable = -201,
    // A service is not supported, or its hyphenation dictionary fails to load.
    kErrorServiceNotOffered = -202,
    // A word or pair of 64 UTF-16 units or more.
    kErrorWordTooLong = -203,
    // A word with no form in the encoding asked for.
    kErrorCannotConvert = -204,
    // An empty word, or one holding a separator.
    kErrorEmptyString = -205,
    kErrorTrailingSpace = -206,
    // A word with a preceding space, or the lone ".".
    kErrorPrecedingSpace = -207,
    kErrorUnknownCapability = -208,
    // Usage logging: no usage key, no library folder, the framework cannot be loaded.
    kErrorUsageKeyInvalid = -250,
    kErrorUsageFolderInvalid = -251,
    kErrorUsageFrameworkNotLoaded = -252,
    // A dictionary file of the wrong type, or a word cache that refuses a word.
    kErrorWrongFileType = -300,
    // A dictionary file cannot be opened.
    kErrorCannotOpenDictionary = -301,
    kErrorWrongFileVersion = -303,
    // A dictionary is read-only, or a word store refuses a change.
    kErrorStoreRefused = -400,
    // A plug-in call fails.
    kErrorPlugInCall = -501,
    // A call of a plug-in's user-dictionary object fails.
    kErrorPlugInUserDictionary = -502,
};

} // namespace quorlex
