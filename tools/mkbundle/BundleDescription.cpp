/*
 * Turns description lines into a tree of nodes and prints that tree as an XML property list.
 * AddLine parses and checks a whole line before it touches the tree, so the writer can put out
 * numbers and booleans without checking them again. Dictionary entries sit in vectors rather than
 * maps, which keeps them in the order of their first appearance. Lookups are therefore linear, and
 * a replaced value stays in its old place.
 */
#include "BundleDescription.h"

#include "platform/PropertyValue.h"

#include <cerrno>
#include <cstdlib>

namespace mkbundle {

namespace {

// Text of nothing but blanks becomes empty. The carriage return is included so that lines from
// files with CR LF endings come out the same.
std::string Trim(const std::string &text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Returns at least one part, and keeps empty ones: "a//b" gives "a", "", "b", and an empty text
// gives one empty part. AddLine relies on this to refuse an empty path or a doubled slash.
std::vector<std::string> Split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Text that an XML property list can carry: property text without other control characters
// than tab, line feed and carriage return.
bool IsWritable(const std::string &text) {
    if (!quorlex::platform::IsPropertyText(text))
        return false;
    // The loop variable is unsigned so that bytes of 0x80 and above do not count as negative and
    // fall below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

bool IsInteger(const std::string &text) {
    if (text.empty())
        return false;
    // errno has to be cleared first, because strtoll sets it on overflow but does not reset it on
    // success. Checking that end is at the terminator refuses trailing text such as "12x".
    errno = 0;
    char *end = nullptr;
    std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

bool IsReal(const std::string &text) {
    if (text.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

// Covers element content, which is where the writer puts text; quotes need no escape there.
// Working character by character means the "&" of an added entity is not escaped again.
std::string Escaped(const std::string &text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// The returned node is owned through a unique_ptr, so the pointer stays valid when the entries
// vector grows.
Node *FindEntry(Node &dictionary, const std::string &key) {
    for (auto &entry : dictionary.entries)
        if (entry.first == key)
            return entry.second.get();
    return nullptr;
}

// Appends to out and calls itself for nested dictionaries with one more tab. Empty arrays and
// dictionaries take the short closed form.
void WriteNode(const Node &node, const std::string &indent, std::string &out) {
    switch (node.kind) {
    case Node::String:
        out += indent + "<string>" + Escaped(node.text) + "</string>\n";
        break;
    case Node::Integer:
        out += indent + "<integer>" + node.text + "</integer>\n";
        break;
    case Node::Real:
        out += indent + "<real>" + node.text + "</real>\n";
        break;
    case Node::Boolean:
        out += indent + (node.text == "true" ? "<true/>\n" : "<false/>\n");
        break;
    case Node::Array:
        if (node.items.empty()) {
            out += indent + "<array/>\n";
            break;
        }
        out += indent + "<array>\n";
        for (const std::string &item : node.items)
            out += indent + "\t<string>" + Escaped(item) + "</string>\n";
        out += indent + "</array>\n";
        break;
    case Node::Dictionary:
        if (node.entries.empty()) {
            out += indent + "<dict/>\n";
            break;
        }
        out += indent + "<dict>\n";
        for (const auto &entry : node.entries) {
            out += indent + "\t<key>" + Escaped(entry.first) + "</key>\n";
            WriteNode(*entry.second, indent + "\t", out);
        }
        out += indent + "</dict>\n";
        break;
    }
}

} // namespace

bool BundleDescription::AddLine(const std::string &raw, std::string &error) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#')
        return true;
    // The first "=" divides the line, so a value may contain more of them but a key cannot.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        error = "no \"=\" in \"" + line + "\"";
        return false;
    }
    std::string path = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    std::string type = "string";
    // The last colon divides off the type, so a key that contains a colon needs its type written
    // out: "a:b:string = x" has the key "a:b", while "a:b = x" asks for a type "b".
    const std::size_t colon = path.rfind(':');
    if (colon != std::string::npos) {
        type = Trim(path.substr(colon + 1));
        path = Trim(path.substr(0, colon));
    }

    auto node = std::make_unique<Node>();
    // A known type whose value does not fit falls through to the final branch, just like an
    // unknown type. Numbers keep their text as typed; the conversion is a check and its result is
    // not stored.
    if (type == "string") {
        node->kind = Node::String;
        node->text = value;
    } else if (type == "integer" && IsInteger(value)) {
        node->kind = Node::Integer;
        node->text = value;
    } else if (type == "real" && IsReal(value)) {
        node->kind = Node::Real;
        node->text = value;
    } else if (type == "boolean" && (value == "true" || value == "false")) {
        node->kind = Node::Boolean;
        node->text = value;
    } else if (type == "array") {
        node->kind = Node::Array;
        // Split would make one empty item from an empty value, so the test is needed to get an
        // empty array. "x,,y" still gives three items.
        if (!value.empty())
            for (const std::string &item : Split(value, ','))
                node->items.push_back(Trim(item));
    } else if (type == "dict" && value.empty()) {
        node->kind = Node::Dictionary;
    } else {
        error = "\"" + value + "\" is no value of type \"" + type + "\" in \"" + line + "\"";
        return false;
    }
    // Keys are not trimmed one by one, so "a / b" names "a " and " b".
    const std::vector<std::string> keys = Split(path, '/');
    for (const std::string &key : keys) {
        if (key.empty() || !IsWritable(key)) {
            error = "empty or unwritable key in \"" + line + "\"";
            return false;
        }
    }
    if (!IsWritable(node->text)) {
        error = "unwritable value in \"" + line + "\"";
        return false;
    }
    for (const std::string &item : node->items) {
        if (!IsWritable(item)) {
            error = "unwritable value in \"" + line + "\"";
            return false;
        }
    }

    // Walk down, checking before anything is made, so a refused line changes nothing.
    Node *at = &top;
    // Both loops share depth. For "A/B/C" with only A present, the first loop enters A and stops
    // at depth 1, the second makes B, and C is left for the end. New nodes are dictionaries by
    // default.
    std::size_t depth = 0;
    for (; depth + 1 < keys.size(); ++depth) {
        Node *next = FindEntry(*at, keys[depth]);
        if (!next)
            break;
        if (next->kind != Node::Dictionary) {
            error = "\"" + keys[depth] + "\" is no dictionary in \"" + line + "\"";
            return false;
        }
        at = next;
    }
    for (; depth + 1 < keys.size(); ++depth) {
        at->entries.emplace_back(keys[depth], std::make_unique<Node>());
        at = at->entries.back().second.get();
    }
    // The new node takes over the old one's place together with its kind, so a dictionary replaced
    // by a string loses its entries.
    if (Node *existing = FindEntry(*at, keys.back())) {
        *existing = std::move(*node);
        return true;
    }
    at->entries.emplace_back(keys.back(), std::move(node));
    return true;
}

// The pointer refers to text inside the tree, so it must not outlive the description, and a later
// line for the same key changes what it shows.
const std::string *BundleDescription::TopString(const std::string &key) const {
    for (const auto &entry : top.entries)
        if (entry.first == key)
            return entry.second->kind == Node::String ? &entry.second->text : nullptr;
    return nullptr;
}

void BundleDescription::SetDefault(const std::string &key, const std::string &value) {
    // A key of another kind counts as present too, and is left alone.
    for (const auto &entry : top.entries)
        if (entry.first == key)
            return;
    auto node = std::make_unique<Node>();
    node->kind = Node::String;
    node->text = value;
    top.entries.emplace_back(key, std::move(node));
}

std::string BundleDescription::ToXml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    WriteNode(top, "", out);
    out += "</plist>\n";
    return out;
}

} // namespace mkbundle
