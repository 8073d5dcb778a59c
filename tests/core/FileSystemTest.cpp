// File-system operations and the two folder enumerators, on fixture folders made here.
#include <gtest/gtest.h>

#include "FolderContainer2.h"
#include "LM_exception.h"
#include "core/FileSystem.h"
#include "core/FolderIterator.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

// Exercises creating, finding and removing real files and folders, and the two ways of listing a
// folder. Touch and MakeFixture build the content, while ListContainer and ListIterator collect a
// complete walk for comparison. Both enumerators need the same order of calls: start, test for the
// end, use the entry, ask for the next. FolderContainer2 also reports its position through a
// 16-bit index that the caller holds, whereas FolderIterator is asked directly whether it is at
// the end.
void Touch(const std::string &path) { std::ofstream(path) << "x"; }

// A folder holding the visible files b.txt and a.txt, the hidden file .hidden, the
// sub-folder sub (with a file inside) and the link tolink pointing at sub.
void MakeFixture(const std::string &root) {
    // b.txt is made before a.txt, so the order of creation differs from the sorted order the tests
    // expect.
    Touch(root + "/b.txt");
    Touch(root + "/a.txt");
    Touch(root + "/.hidden");
    mkdir((root + "/sub").c_str(), 0755);
    // This file must appear in no listing, which shows that the enumerators do not descend into
    // sub-folders.
    Touch(root + "/sub/inner");
    // The relative target is resolved from the folder that holds the link, so it works wherever
    // root lies.
    ASSERT_EQ(symlink("sub", (root + "/tolink").c_str()), 0);
}

// names and folders run in parallel; indexes has one element more, for the position at the end.
struct Listed {
    std::vector<std::string> names;
    std::vector<bool> folders;
    std::vector<unsigned> indexes;
};

Listed ListContainer(const std::string &path) {
    Listed out;
    FolderContainer2 container{FileURL(path)};
    unsigned short index = 99;
    // The end is tested before the entry is used, because begin on an empty folder returns an
    // entry with an empty name.
    for (FolderEntry e = container.begin(index, false); !container.end(index);
         e = container.next(index)) {
        out.names.push_back(e.name);
        out.folders.push_back(e.isDirectory);
        out.indexes.push_back(index);
    }
    out.indexes.push_back(index); // the index at the end
    return out;
}

std::vector<std::string> ListIterator(const std::string &path, bool directoriesOnly) {
    std::vector<std::string> names;
    FolderIterator it{FileURL(path)};
    // AtEnd has to decide, not the name alone: First returns an empty string when there is nothing
    // to hand out.
    for (std::string n = it.First(directoriesOnly); !it.AtEnd(); n = it.Next())
        names.push_back(n);
    return names;
}

} // namespace

TEST(FileSystem, Operations) {
    test::TempDir dir;
    const std::string root = dir.path();
    EXPECT_TRUE(FileExists(FileURL(root)));
    EXPECT_FALSE(FileExists(FileURL(root + "/none")));
    EXPECT_FALSE(FileExists(FileURL()));

    // Only p exists: q and r are made together.
    ASSERT_TRUE(CreateFolder(FileURL(root + "/p")));
    EXPECT_TRUE(CreateFolderIfMissing(FileURL(root + "/p/q/r")));
    struct stat st;
    ASSERT_EQ(stat((root + "/p/q/r").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // An existing path is left untouched, even a file.
    Touch(root + "/p/file");
    // True means that the path exists, not that it is a folder.
    EXPECT_TRUE(CreateFolderIfMissing(FileURL(root + "/p/file")));
    ASSERT_EQ(stat((root + "/p/file").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // A folder cannot be made below a regular file.
    EXPECT_FALSE(CreateFolder(FileURL(root + "/p/file/below")));

    // Removing a link removes the link only; removing a folder removes what it holds.
    ASSERT_EQ(symlink((root + "/p/q").c_str(), (root + "/link").c_str()), 0);
    EXPECT_TRUE(RemoveItem(FileURL(root + "/link")));
    // Had the removal followed the link, q and the r inside it would be gone.
    EXPECT_TRUE(FileExists(FileURL(root + "/p/q/r")));
    EXPECT_TRUE(RemoveItem(FileURL(root + "/p")));
    EXPECT_FALSE(FileExists(FileURL(root + "/p")));
    // Removing something that no longer exists is reported as a failure.
    EXPECT_FALSE(RemoveItem(FileURL(root + "/p")));
}

TEST(FolderEnumerators, FixtureFolder) {
    test::TempDir dir;
    MakeFixture(dir.path());

    Listed c = ListContainer(dir.path());
    EXPECT_EQ(c.names, (std::vector<std::string>{"a.txt", "b.txt", "sub", "tolink"}))
        << "hidden entries skipped, names in byte order";
    // The link counts as a folder because its target is one.
    EXPECT_EQ(c.folders, (std::vector<bool>{false, false, true, true}));
    // The last value, 4, is the index after the fourth entry.
    EXPECT_EQ(c.indexes, (std::vector<unsigned>{0, 1, 2, 3, 4}));

    // This enumerator includes hidden entries; the dot sorts before the letters, so .hidden comes
    // first.
    EXPECT_EQ(ListIterator(dir.path(), false),
              (std::vector<std::string>{".hidden", "a.txt", "b.txt", "sub", "tolink"}));
    EXPECT_EQ(ListIterator(dir.path(), true), (std::vector<std::string>{"sub", "tolink"}));
}

// An enumerator started again hands out the folder once more from its start, each name once,
// with the new start's choice of entries.
TEST(FolderEnumerators, StartAgain) {
    test::TempDir dir;
    MakeFixture(dir.path());
    const std::vector<std::string> all = {".hidden", "a.txt", "b.txt", "sub", "tolink"};
    const std::vector<std::string> folders = {"sub", "tolink"};

    // One iterator serves all cases, so each start meets the state the previous walk left behind.
    FolderIterator it{FileURL(dir.path())};
    struct Case {
        const char *name;
        bool directoriesOnly;
        bool stopEarly; // hand out only the first name before the next start
        // A reference to one of the two lists above, which must outlive the cases.
        const std::vector<std::string> &expected;
    };
    const std::vector<Case> cases = {
        {"first walk, to the end", false, false, all},
        {"again, to the end", false, false, all},
        {"again, stopped after one name", true, true, folders},
        {"again after an unfinished walk, only folders", true, false, folders},
        {"again with every entry", false, false, all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (std::string n = it.First(c.directoriesOnly); !it.AtEnd(); n = it.Next()) {
            names.push_back(n);
            // Leaves the walk unfinished; the next case must begin at the first name, not continue
            // here.
            if (c.stopEarly)
                break;
        }
        if (c.stopEarly)
            EXPECT_EQ(names, std::vector<std::string>{c.expected.front()});
        else
            EXPECT_EQ(names, c.expected);
    }

    FolderContainer2 container{FileURL(dir.path())};
    // If the second start kept the names of the first walk, eight would be listed instead of four.
    for (int walk = 0; walk < 2; ++walk) {
        SCOPED_TRACE("container walk " + std::to_string(walk));
        std::vector<std::string> names;
        unsigned short index = 0;
        for (FolderEntry e = container.begin(index, false); !container.end(index);
             e = container.next(index))
            names.push_back(e.name);
        EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "sub", "tolink"}));
    }
}

TEST(FolderEnumerators, MissingEmptyAndUnlistable) {
    test::TempDir dir;
    mkdir(dir.file("empty").c_str(), 0755);
    Touch(dir.file("file"));
    struct Case {
        const char *name;
        std::string path;
        bool throws;
    };
    const std::vector<Case> cases = {
        {"missing folder", dir.file("missing"), false},
        {"empty folder", dir.file("empty"), false},
        {"a file", dir.file("file"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FolderContainer2 container{FileURL(c.path)};
        FolderIterator it{FileURL(c.path)};
        // Starts at 7 so that the check for 0 proves that begin writes the index even when there
        // is no entry.
        unsigned short index = 7;
        if (c.throws) {
            try {
                container.begin(index, true);
                // Reached only if begin returns normally; without it a missing exception would go
                // unnoticed.
                ADD_FAILURE() << "no exception";
            } catch (const LM_exception &e) {
                EXPECT_EQ(e.ErrorCode(), -1);
                EXPECT_STREQ(e.what(), "Couldn't fetch folder content");
            }
            EXPECT_THROW(it.First(false), LM_exception);
            continue;
        }
        FolderEntry e = container.begin(index, true);
        EXPECT_EQ(e.name, "");
        EXPECT_FALSE(e.isDirectory);
        EXPECT_EQ(index, 0);
        EXPECT_TRUE(container.end(index));
        EXPECT_EQ(it.First(true), "");
        EXPECT_TRUE(it.AtEnd());
    }
}

// The index handed out is 16 bits wide; a larger folder is still handed out in full, and
// its enumeration ends.
TEST(FolderEnumerators, MoreThan65535Entries) {
    test::TempDir dir;
    // Indexes 0 to 65535 cover 65536 entries, so the last four entries use 0 to 3 again.
    const unsigned kEntries = 65540;
    for (unsigned i = 0; i < kEntries; ++i) {
        int fd = open(dir.file(std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // Closed at once, since keeping a descriptor for each file could exceed the process limit.
        close(fd);
    }
    FolderContainer2 container{FileURL(dir.path())};
    unsigned short index;
    unsigned long long seen = 0;
    bool indexFollows = true;
    for (FolderEntry e = container.begin(index, false); !container.end(index);
         e = container.next(index)) {
        // The expected index is the running count cut to 16 bits: the entry after 65536 others has
        // index 0.
        indexFollows = indexFollows && index == static_cast<unsigned short>(seen);
        ++seen;
        // Ends the test if the walk starts repeating. The total of 65540 cut to 16 bits is 4,
        // which is also the index of the fifth entry, so the index alone cannot mark the end.
        ASSERT_LE(seen, kEntries) << "the enumeration must end";
    }
    EXPECT_EQ(seen, kEntries);
    EXPECT_TRUE(indexFollows);
}
