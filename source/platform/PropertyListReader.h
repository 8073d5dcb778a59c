#pragma once
// Reads XML property lists into ordered property dictionaries, over libplist, whose
// dictionaries keep the order in which the file writes their keys. Nothing of the file is
// trusted: its size, the depth of its nesting and every text in it are checked, and a file
// that fails a check is refused whole. Any number of threads may read at the same time.

#include "platform/PropertyValue.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorlex::platform {

enum class PropertyListStatus {
    Read,
    Missing,    // no file at the path
    Unreadable, // not a plain file, larger than kMaxPropertyListBytes, or reading failed
    Malformed,  // no XML property list with a dictionary on top, or a check failed
};

// The largest property file read; a bundle's is a few kilobytes.
inline constexpr std::size_t kMaxPropertyListBytes = 1 << 20;
// The deepest nesting of arrays and dictionaries, the top dictionary counting as 1.
inline constexpr std::size_t kMaxPropertyListNesting = 32;

// Parses the text of an XML property list whose top value is a dictionary; a UTF-8
// byte-order mark before it is allowed. The file must have the shape of one: a <plist> root
// element with nothing but white space, comments and processing instructions after it, and
// before it at most an XML declaration and a document type without an internal subset (a
// file that declares entities of its own is refused). Integers are read as signed 64-bit values. A
// key that a dictionary repeats keeps its first place and takes its last value. Texts (keys
// included) must be property texts (IsPropertyText). out is set only when the result is Read.
PropertyListStatus ParsePropertyList(std::string_view xml, PropertyDictionary &out);

// What a status means, as a clause for a message ("the property file is missing").
const char *DescribePropertyListStatus(PropertyListStatus status);

// Reads and parses the property file at path. Only a plain file is opened (a folder, a pipe
// or a device is Unreadable, and opening never waits).
PropertyListStatus ReadPropertyListFile(const std::string &path, PropertyDictionary &out);

} // namespace quorlex::platform
