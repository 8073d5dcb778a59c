// FileURL: normalising, joining, splitting and comparing paths.
#include <gtest/gtest.h>

#include "FileURL.h"

#include <stdexcept>
#include <string>
#include <vector>

using quorlex::FileURL;

// Feeds tables of path strings to FileURL and compares the text that comes out, so each row fixes
// one rule for how paths are spelled, joined, split or compared. Each row builds its own FileURL,
// so appending in one row cannot affect the next. No test here creates the files or folders that
// its paths name.
TEST(FileURL, Normalising) {
    struct Case {
        std::string text, path;
        bool root;
    };
    // At most one trailing slash is dropped: "a/b/" becomes "/a/b", but "/a//" loses only one of
    // its two and stays "/a/". A missing leading slash is added.
    const std::vector<Case> cases = {
        {"", "/", true},        {"/", "/", true},        {"//", "/", true},
        {"x", "/x", false},     {"a/b/", "/a/b", false}, {"/a/b", "/a/b", false},
        {"/a//", "/a/", false}, {"a/", "/a", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        FileURL url(c.text);
        EXPECT_EQ(url.GetPath(), c.path);
        EXPECT_STREQ(url.c_str(), c.path.c_str());
        EXPECT_EQ(url.IsRoot(), c.root);
        EXPECT_FALSE(url.IsEmpty());
    }
    // Only the default constructor gives an empty URL; FileURL("") is the root, as the first row
    // shows.
    FileURL placeholder;
    EXPECT_TRUE(placeholder.IsEmpty());
    EXPECT_FALSE(placeholder.IsRoot());
}

TEST(FileURL, ParentAndLastComponent) {
    struct Case {
        std::string path, parent, last;
    };
    // The root is its own parent, so a loop that climbs by parents has to stop at the root, not
    // wait for an empty path.
    const std::vector<Case> cases = {
        {"/", "/", ""},          {"/a", "/", "a"}, {"/a/b", "/a", "b"}, {"/a/b.txt", "/a", "b.txt"},
        {"/a/b/c", "/a/b", "c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        FileURL url(c.path);
        EXPECT_EQ(url.GetParentFolderURL().GetPath(), c.parent);
        EXPECT_EQ(url.GetLastPathComponent(), c.last);
    }
}

TEST(FileURL, Joining) {
    struct Case {
        const char *name;
        std::string base;
        std::string component; // empty: extension only
        std::string extension; // empty: component only
        std::string expected;
    };
    // The root's path is itself a slash and is not merged with the separator, hence "//x".
    const std::vector<Case> cases = {
        {"component", "/a", "x", "", "/a/x"},
        {"component with leading slash", "/a", "/x", "", "/a/x"},
        {"root keeps its slash", "/", "x", "", "//x"},
        {"several components", "/a", "b/c", "", "/a/b/c"},
        {"extension", "/a", "", "txt", "/a.txt"},
        {"component then extension", "/a", "b", "clam", "/a/b.clam"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileURL url(c.base);
        if (!c.component.empty())
            url.AppendPathComponent(c.component);
        if (!c.extension.empty())
            url.AppendPathExtension(c.extension);
        EXPECT_EQ(url.GetPath(), c.expected);
        if (!c.component.empty() && c.extension.empty()) {
            EXPECT_EQ(FileURL(FileURL(c.base), c.component).GetPath(), c.expected);
        }
    }
    FileURL url("/a");
    // An empty component throws, so the loop above must test for one before it appends.
    EXPECT_THROW(url.AppendPathComponent(""), std::out_of_range);
    FileURL copy(url);
    copy.AppendPathComponent("b");
    EXPECT_EQ(url.GetPath(), "/a") << "copies are independent";
}

TEST(FileURL, Equivalence) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"/Users/A/Dict", "/users/a/DICT", true},
        {"/a/b", "/a/b", true},
        {"/a/b", "/a/b/", false},
        {"/Caf\xC3\xA9", "/caf\xC3\xA9", true},
        {"/caf\xC3\xA9", "/caf\xC3\x89", false}, // non-ASCII letters do not fold
        {"/a", "/b", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        EXPECT_EQ(FileURL::ArePathNamesEquivalent(c.a, c.b), c.same);
        // The argument is compared as given. If it were normalised first, "/a/b/" would lose its
        // slash and equal "/a/b".
        EXPECT_EQ(FileURL(c.a).IsPathNameEquivalentTo(c.b), c.same);
    }
    EXPECT_EQ(FileURL::MakeLower(std::string("AB\0CD", 5)), "ab") << "ends at a zero byte";
    EXPECT_EQ(FileURL::MakeLower("\xC3\x89Z"), "\xC3\x89z");
}

TEST(FileURL, UniCharPath) {
    FileURL url("/d\xC3\xA9/f");
    unsigned short *units = url.CopyUniCharPath();
    ASSERT_NE(units, nullptr);
    // Six units are five characters and the closing zero; the two bytes C3 A9 become the single
    // unit 0xE9.
    EXPECT_EQ(std::vector<unsigned short>(units, units + 6),
              (std::vector<unsigned short>{'/', 'd', 0xE9, '/', 'f', 0}));
    FileURL::FreeUniCharPath(units);
}
