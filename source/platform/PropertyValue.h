#pragma once
// The values of a property list: texts, integers, booleans, arrays, and dictionaries whose
// entries keep the order in which their file wrote them. Reads are typed and checked: a value
// of another kind reads as absent. Values are immutable once made (arrays and dictionaries
// are filled before they are wrapped in a value), so any number of threads may read one.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlex::platform {

enum class PropertyKind {
    String,
    Integer,
    Boolean,
    Array,
    Dictionary,
    // A real number, a date or data: present, but read by nothing of the library.
    Other,
};

class PropertyArray;
class PropertyDictionary;

class PropertyValue {
public:
    // UTF-8 text.
    static PropertyValue String(std::string text);
    static PropertyValue Integer(std::int64_t value);
    static PropertyValue Boolean(bool value);
    static PropertyValue Array(PropertyArray items);
    static PropertyValue Dictionary(PropertyDictionary entries);
    static PropertyValue Other();

    PropertyKind Kind() const { return kind; }
    // The value when it is of the kind asked for; otherwise null (or no value).
    const std::string *AsString() const;
    std::optional<std::int64_t> AsInteger() const;
    std::optional<bool> AsBoolean() const;
    const PropertyArray *AsArray() const;
    const PropertyDictionary *AsDictionary() const;

private:
    explicit PropertyValue(PropertyKind kind_) : kind(kind_) {}

    PropertyKind kind;
    std::string text;
    std::int64_t integer = 0;
    bool boolean = false;
    std::shared_ptr<const PropertyArray> array;
    std::shared_ptr<const PropertyDictionary> dictionary;
};

class PropertyArray {
public:
    void Append(PropertyValue value) { items.push_back(std::move(value)); }

    std::size_t Size() const { return items.size(); }
    bool Empty() const { return items.empty(); }
    // index < Size().
    const PropertyValue &At(std::size_t index) const { return items[index]; }
    // The element when it exists and is a text; otherwise null.
    const std::string *GetString(std::size_t index) const;

    std::vector<PropertyValue>::const_iterator begin() const { return items.begin(); }
    std::vector<PropertyValue>::const_iterator end() const { return items.end(); }

private:
    std::vector<PropertyValue> items;
};

struct PropertyEntry {
    std::string key;
    PropertyValue value;
};

class PropertyDictionary {
public:
    // A new key goes after the others; a key already present keeps its place and takes the
    // new value (as a property file that repeats a key is read: the later value counts).
    void Set(std::string key, PropertyValue value);

    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    // The entry that the file wrote first; null for an empty dictionary.
    const PropertyEntry *First() const { return entries.empty() ? nullptr : &entries.front(); }
    // The entries in the file's order.
    std::vector<PropertyEntry>::const_iterator begin() const { return entries.begin(); }
    std::vector<PropertyEntry>::const_iterator end() const { return entries.end(); }

    // The value of a key, of any kind; null when the key is absent.
    const PropertyValue *Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The value of a key when it is present and of the kind asked for; otherwise null (or no
    // value).
    const std::string *GetString(std::string_view key) const;
    std::optional<std::int64_t> GetInteger(std::string_view key) const;
    std::optional<bool> GetBoolean(std::string_view key) const;
    const PropertyArray *GetArray(std::string_view key) const;
    const PropertyDictionary *GetDictionary(std::string_view key) const;

private:
    std::vector<PropertyEntry> entries;
    std::map<std::string, std::size_t, std::less<>> positions; // key -> index in entries
};

// Texts taken from a bundle's property file are turned into C strings in buffers of this
// many bytes, the last one for the terminating zero.
inline constexpr std::size_t kPropertyTextBufferBytes = 256;

// Well-formed UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF) without a zero
// byte.
bool IsPropertyText(std::string_view text);

enum class TextRead {
    Absent,         // no value, or a value that is not a text
    NotConvertible, // a text too long for the buffer, or no valid property text
    Read,
};

// Reads a value as a text that must fit a buffer of bufferBytes bytes (at most
// bufferBytes - 1 UTF-8 bytes and the zero); out is set only when the result is Read.
TextRead ReadBoundedText(const PropertyValue *value, std::string &out,
                         std::size_t bufferBytes = kPropertyTextBufferBytes);

} // namespace quorlex::platform
