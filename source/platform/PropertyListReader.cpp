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

struct PlistFree {
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};
typedef std::unique_ptr<void, PlistFree> PlistNode;

// Memory that libplist allocated with malloc (keys, iterators).
struct MallocFree {
    void operator()(void *p) const { std::free(p); }
};

bool StartsWithTag(std::string_view xml, std::size_t at, std::string_view name) {
    if (xml.compare(at, name.size(), name) != 0)
        return false;
    const std::size_t after = at + name.size();
    return after < xml.size() && (xml[after] == '>' || xml[after] == '/' || xml[after] == ' ' ||
                                  xml[after] == '\t' || xml[after] == '\r' || xml[after] == '\n');
}

// Whether the arrays and dictionaries of the text nest deeper than the limit, judged from
// their tags before libplist builds (and later frees) its tree of them. Tags inside comments
// count too, so the judgement errs only towards refusing.
bool NestsTooDeep(std::string_view xml) {
    std::size_t depth = 0;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        const std::size_t name = at + 1;
        if (StartsWithTag(xml, name, "array") || StartsWithTag(xml, name, "dict")) {
            const std::size_t close = xml.find('>', name);
            if (close != std::string_view::npos && xml[close - 1] == '/')
                continue; // an empty <array/> or <dict/>
            if (++depth > kMaxPropertyListNesting)
                return true;
        } else if (StartsWithTag(xml, name, "/array") || StartsWithTag(xml, name, "/dict")) {
            if (depth > 0)
                --depth;
        }
    }
    return false;
}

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
    if (xml.empty() || NestsTooDeep(xml))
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
