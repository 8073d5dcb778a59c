// Fixed word tables of the word-list filter.
#pragma once

namespace wordfilter {

// Null-terminated list of the short lower-case English words the junk filter keeps.
extern const char *const kEnglishShortWords[];

} // namespace wordfilter
