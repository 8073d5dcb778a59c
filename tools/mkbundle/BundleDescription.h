#pragma once
// The short description from which mkbundle writes a bundle's property file: one line per
// value,
//     <key>[/<key>...][:<type>] = <value>
// where a path of keys names nested dictionaries, made in the order of the lines, and a key
// given again takes its new value in its first place. Types: string (the default; the value
// as it stands, spaces around it trimmed), integer, boolean (true or false), real, array
// (strings separated by commas, none for an empty array) and dict (an empty dictionary; the
// value must be empty). Blank lines and lines that begin with "#" are skipped.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mkbundle {

struct Node {
    enum Kind { String, Integer, Boolean, Real, Array, Dictionary };
    Kind kind = Dictionary;
    std::string text;               // String, Integer, Real: the value; Boolean: "true"/"false"
    std::vector<std::string> items; // Array: its strings
    std::vector<std::pair<std::string, std::unique_ptr<Node>>> entries; // Dictionary
};

class BundleDescription {
public:
    // Adds one line; false with a message in error when the line is not understood (the
    // description is then unchanged).
    bool AddLine(const std::string &line, std::string &error);

    // The string value of a key of the top dictionary; null when absent or no string.
    const std::string *TopString(const std::string &key) const;
    // Sets a string of the top dictionary unless the key is present.
    void SetDefault(const std::string &key, const std::string &value);

    // The property file: an XML property list with the described dictionary on top.
    std::string ToXml() const;

private:
    Node top;
};

} // namespace mkbundle
