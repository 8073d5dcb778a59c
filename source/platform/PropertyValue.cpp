/*
 * Makes and reads the typed values of a property list. A PropertyValue carries a kind and one
 * field that goes with it; the As functions compare the kind first, and the typed getters of the
 * array and the dictionary build on them, so a missing element and one of the wrong kind look the
 * same to a caller. The dictionary keeps its entries in a vector for their order and a map from
 * key to index for lookup, and Set has to keep the two in step.
 */
#include "platform/PropertyValue.h"

#include "platform/TextCodec.h"

namespace quorlex::platform {

PropertyValue PropertyValue::String(std::string text) {
    PropertyValue value(PropertyKind::String);
    value.text = std::move(text);
    return value;
}

PropertyValue PropertyValue::Integer(std::int64_t integer) {
    PropertyValue value(PropertyKind::Integer);
    value.integer = integer;
    return value;
}

PropertyValue PropertyValue::Boolean(bool boolean) {
    PropertyValue value(PropertyKind::Boolean);
    value.boolean = boolean;
    return value;
}

PropertyValue PropertyValue::Array(PropertyArray items) {
    PropertyValue value(PropertyKind::Array);
    // Copies of the value share this one container instead of copying it, which works because
    // nobody can change it through the const pointer.
    value.array = std::make_shared<const PropertyArray>(std::move(items));
    return value;
}

PropertyValue PropertyValue::Dictionary(PropertyDictionary entries) {
    PropertyValue value(PropertyKind::Dictionary);
    value.dictionary = std::make_shared<const PropertyDictionary>(std::move(entries));
    return value;
}

PropertyValue PropertyValue::Other() { return PropertyValue(PropertyKind::Other); }

// The kind must be tested because the fields of the other kinds exist too, with default contents:
// an integer value also has a text, an empty one.
const std::string *PropertyValue::AsString() const {
    return kind == PropertyKind::String ? &text : nullptr;
}

std::optional<std::int64_t> PropertyValue::AsInteger() const {
    if (kind != PropertyKind::Integer)
        return std::nullopt;
    return integer;
}

std::optional<bool> PropertyValue::AsBoolean() const {
    if (kind != PropertyKind::Boolean)
        return std::nullopt;
    return boolean;
}

const PropertyArray *PropertyValue::AsArray() const {
    return kind == PropertyKind::Array ? array.get() : nullptr;
}

const PropertyDictionary *PropertyValue::AsDictionary() const {
    return kind == PropertyKind::Dictionary ? dictionary.get() : nullptr;
}

const std::string *PropertyArray::GetString(std::size_t index) const {
    return index < items.size() ? items[index].AsString() : nullptr;
}

// Setting a=1, b=2, a=3 leaves the entries a=3, b=2, with positions a=0 and b=1.
void PropertyDictionary::Set(std::string key, PropertyValue value) {
    auto found = positions.find(key);
    if (found != positions.end()) {
        entries[found->second].value = std::move(value);
        return;
    }
    // The size before push_back is the index that the new entry will get. key is copied here
    // because the next line moves it away.
    positions.emplace(key, entries.size());
    entries.push_back(PropertyEntry{std::move(key), std::move(value)});
}

// The map's std::less<> compares a string_view directly, with no temporary string. The pointer
// leads into the vector, so a later Set that adds a key may invalidate it.
const PropertyValue *PropertyDictionary::Find(std::string_view key) const {
    auto found = positions.find(key);
    return found == positions.end() ? nullptr : &entries[found->second].value;
}

const std::string *PropertyDictionary::GetString(std::string_view key) const {
    const PropertyValue *value = Find(key);
    return value ? value->AsString() : nullptr;
}

std::optional<std::int64_t> PropertyDictionary::GetInteger(std::string_view key) const {
    const PropertyValue *value = Find(key);
    return value ? value->AsInteger() : std::nullopt;
}

std::optional<bool> PropertyDictionary::GetBoolean(std::string_view key) const {
    const PropertyValue *value = Find(key);
    return value ? value->AsBoolean() : std::nullopt;
}

const PropertyArray *PropertyDictionary::GetArray(std::string_view key) const {
    const PropertyValue *value = Find(key);
    return value ? value->AsArray() : nullptr;
}

const PropertyDictionary *PropertyDictionary::GetDictionary(std::string_view key) const {
    const PropertyValue *value = Find(key);
    return value ? value->AsDictionary() : nullptr;
}

bool IsPropertyText(std::string_view text) {
    // A zero byte is well-formed UTF-8, so it needs a test of its own; a C string made from the
    // text would end at it.
    if (text.find('\0') != std::string_view::npos)
        return false;
    // The strict converter refuses every ill-formed sequence, surrogates and overlong forms
    // included.
    std::u16string units;
    return DecodeText(text.data(), text.size(), "UTF-8", units);
}

TextRead ReadBoundedText(const PropertyValue *value, std::string &out, std::size_t bufferBytes) {
    const std::string *text = value ? value->AsString() : nullptr;
    if (!text)
        return TextRead::Absent;
    // Zero is tested first because 0 - 1 would wrap to the largest size and let any length pass.
    // With 256 bytes, a text of 255 fits and one of 256 does not.
    if (bufferBytes == 0 || text->size() > bufferBytes - 1 || !IsPropertyText(*text))
        return TextRead::NotConvertible;
    out = *text;
    return TextRead::Read;
}

} // namespace quorlex::platform
