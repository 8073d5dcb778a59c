#include "platform/PropertyListReader.h"

#include "platform/FileDescriptor.h"

#include <plist/plist.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quorlex::platform {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// A plist_t is a plain void pointer, hence the unique_ptr of void below. Freeing the root frees
// the nodes under it too, so only a root may be held this way.
struct PlistFree {
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};
typedef std::unique_ptr<void, PlistFree> PlistNode;

// Memory that libplist allocated with malloc (keys, iterators).
struct MallocFree {
    void operator()(void *p) const { std::free(p); }
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsContainer(std::string_view name) { return name == "array" || name == "dict"; }

// The index of the '>' that ends the markup going on at from, across quoted values; npos when
// there is none, or when refused stands outside a quoted value before it.
std::size_t MarkupEnd(std::string_view xml, std::size_t from, char refused) {
    char quote = 0;
    for (std::size_t i = from; i < xml.size(); ++i) {
        const char c = xml[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        } else if (c == refused) {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

// The deepest nesting of elements: the <plist> root, the containers, and a text element in the
// innermost container.
constexpr std::size_t kMaxElementNesting = kMaxPropertyListNesting + 2;

// Judges the markup of a property file before libplist builds (and later frees) its tree of
// it: one root element, <plist>; before it only an XML declaration, processing instructions,
// comments, white space and a document type without an internal subset (so no entities of the
// file's own); after it only processing instructions, comments and white space; elements, and
// arrays and dictionaries among them, nested no deeper than the limits. Tags are read as tags:
// a quoted attribute value, a comment, a CDATA section or a processing instruction is passed
// over whole, so nothing inside one is taken for markup. True when the file may be parsed.
bool HasPropertyListShape(std::string_view xml) {
    enum { kBeforeRoot, kInRoot, kAfterRoot } place = kBeforeRoot;
    bool docType = false;
    std::size_t elements = 0;   // open elements
    std::size_t containers = 0; // open arrays and dictionaries
    std::size_t at = 0;
    // Moves at past the first occurrence of end after from; false when there is none.
    auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t found = xml.find(end, from);
        if (found == std::string_view::npos)
            return false;
        at = found + end.size();
        return true;
    };
    while (at < xml.size()) {
        if (place == kInRoot) {
            at = xml.find('<', at); // text between elements
            if (at == std::string_view::npos)
                return false;
        } else if (IsXmlSpace(xml[at])) {
            ++at;
            continue;
        } else if (xml[at] != '<') {
            return false; // text outside the root
        }
        const std::string_view rest = xml.substr(at);
        if (rest.compare(0, 2, "<?") == 0) {
            if (!skipPast(at + 2, "?>"))
                return false;
            continue;
        }
        if (rest.compare(0, 4, "<!--") == 0) {
            if (!skipPast(at + 4, "-->"))
                return false;
            continue;
        }
        if (rest.compare(0, 9, "<![CDATA[") == 0) {
            if (place != kInRoot || !skipPast(at + 9, "]]>"))
                return false;
            continue;
        }
        if (rest.compare(0, 9, "<!DOCTYPE") == 0) {
            if (place != kBeforeRoot || docType)
                return false;
            docType = true;
            // Up to its end, across quoted identifiers; "[" opens an internal subset.
            const std::size_t end = MarkupEnd(xml, at + 9, '[');
            if (end == std::string_view::npos)
                return false;
            at = end + 1;
            continue;
        }
        if (rest.compare(0, 2, "<!") == 0)
            return false;
        // A start or end tag: its name, then up to its '>' across quoted attribute values.
        const bool endTag = rest.compare(0, 2, "</") == 0;
        std::size_t i = at + (endTag ? 2 : 1);
        const std::size_t nameStart = i;
        while (i < xml.size() && !IsXmlSpace(xml[i]) && xml[i] != '/' && xml[i] != '>')
            ++i;
        const std::string_view name = xml.substr(nameStart, i - nameStart);
        if (name.empty())
            return false;
        i = MarkupEnd(xml, i, '<');
        if (i == std::string_view::npos)
            return false;
        const bool empty = !endTag && xml[i - 1] == '/';
        at = i + 1;
        if (endTag) {
            if (place != kInRoot || elements == 0)
                return false;
            if (IsContainer(name) && containers > 0)
                --containers;
            if (--elements == 0)
                place = kAfterRoot;
            continue;
        }
        if (place == kAfterRoot || (place == kBeforeRoot && name != "plist"))
            return false;
        if (empty) {
            if (place == kBeforeRoot)
                place = kAfterRoot; // <plist/>: nothing in it, which the parser then refuses
            continue;
        }
        place = kInRoot;
        if (++elements > kMaxElementNesting)
            return false;
        if (IsContainer(name) && ++containers > kMaxPropertyListNesting)
            return false;
    }
    return place == kAfterRoot;
}

// Declared ahead because it and the two container functions call each other. depth counts the
// containers around node, so it is 1 for a value directly in the top dictionary.
bool Convert(plist_t node, std::size_t depth, PropertyValue &out);

bool ConvertArray(plist_t node, std::size_t depth, PropertyArray &out) {
    plist_array_iter raw = nullptr;
    plist_array_new_iter(node, &raw);
    std::unique_ptr<void, MallocFree> iter(raw);
    if (!iter)
        return false;
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(node, iter.get(), &item);
        // A null item marks the end of the array, so this is the successful way out.
        if (!item)
            return true;
        PropertyValue value = PropertyValue::Other();
        if (!Convert(item, depth, value))
            return false;
        out.Append(std::move(value));
    }
}

bool ConvertDictionary(plist_t node, std::size_t depth, PropertyDictionary &out) {
    plist_dict_iter raw = nullptr;
    plist_dict_new_iter(node, &raw);
    std::unique_ptr<void, MallocFree> iter(raw);
    if (!iter)
        return false;
    for (;;) {
        char *rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter.get(), &rawKey, &item);
        // libplist allocates a copy of the key for each entry, and the caller has to free it. The
        // item still belongs to the tree and must not be freed here.
        std::unique_ptr<char, MallocFree> key(rawKey);
        if (!item)
            return true;
        if (!key || !IsPropertyText(key.get()))
            return false;
        PropertyValue value = PropertyValue::Other();
        if (!Convert(item, depth, value))
            return false;
        out.Set(key.get(), std::move(value));
    }
}

bool Convert(plist_t node, std::size_t depth, PropertyValue &out) {
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        if (!text)
            return false;
        std::string value(text, static_cast<std::size_t>(length));
        if (!IsPropertyText(value))
            return false;
        out = PropertyValue::String(std::move(value));
        return true;
    }
    case PLIST_UINT: {
        // libplist keeps every integer in 64 bits and a negative one in two's complement.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // A stored value with all 64 bits set comes out as -1.
        out = PropertyValue::Integer(static_cast<std::int64_t>(value));
        return true;
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        out = PropertyValue::Boolean(value != 0);
        return true;
    }
    case PLIST_ARRAY: {
        // This array would itself be level depth + 1: with 31 containers around it, it is level 32
        // and allowed; with 32 it is refused.
        if (depth + 1 > kMaxPropertyListNesting)
            return false;
        PropertyArray items;
        if (!ConvertArray(node, depth + 1, items))
            return false;
        out = PropertyValue::Array(std::move(items));
        return true;
    }
    case PLIST_DICT: {
        if (depth + 1 > kMaxPropertyListNesting)
            return false;
        PropertyDictionary entries;
        if (!ConvertDictionary(node, depth + 1, entries))
            return false;
        out = PropertyValue::Dictionary(std::move(entries));
        return true;
    }
    case PLIST_REAL:
    case PLIST_DATE:
    case PLIST_DATA:
    case PLIST_UID:
        // Kept as a placeholder rather than dropped, so the key still counts as present and array
        // elements keep their indexes.
        out = PropertyValue::Other();
        return true;
    default:
        return false;
    }
}

} // namespace

PropertyListStatus ParsePropertyList(std::string_view xml, PropertyDictionary &out) {
    if (xml.size() > kMaxPropertyListBytes)
        return PropertyListStatus::Unreadable;
    if (xml.compare(0, sizeof kByteOrderMark - 1, kByteOrderMark) == 0)
        xml.remove_prefix(sizeof kByteOrderMark - 1);
    if (xml.empty() || !HasPropertyListShape(xml))
        return PropertyListStatus::Malformed;
    plist_t raw = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &raw);
    PlistNode root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return PropertyListStatus::Malformed;
    PropertyDictionary entries;
    if (!ConvertDictionary(root.get(), 1, entries))
        return PropertyListStatus::Malformed;
    out = std::move(entries);
    return PropertyListStatus::Read;
}

const char *DescribePropertyListStatus(PropertyListStatus status) {
    switch (status) {
    case PropertyListStatus::Read:
        return "the property file was read";
    case PropertyListStatus::Missing:
        return "the property file is missing";
    case PropertyListStatus::Unreadable:
        return "the property file is no plain file, is larger than 1 MiB or cannot be read";
    case PropertyListStatus::Malformed:
        return "the property file is no well-formed property list with a dictionary on top";
    }
    return "the property file cannot be read";
}

PropertyListStatus ReadPropertyListFile(const std::string &path, PropertyDictionary &out) {
    // Not blocking: a pipe put in the place of the file must not stop the reader.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? PropertyListStatus::Missing
                                                   : PropertyListStatus::Unreadable;
    struct stat info;
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::size_t>(info.st_size) > kMaxPropertyListBytes)
        return PropertyListStatus::Unreadable;
    // Room for one byte more than fstat reported, to notice a file that grows meanwhile.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t n = read(file.get(), &text[filled], text.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return PropertyListStatus::Unreadable;
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled == text.size())
        return PropertyListStatus::Unreadable; // changed while it was read
    text.resize(filled);
    return ParsePropertyList(text, out);
}

} // namespace quorlex::platform
