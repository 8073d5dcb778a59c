// The user word-list file and the store that keeps it: exact bytes after each change, reading
// files written by others, changes that keep what others wrote or that cannot be saved, what is
// neither read nor replaced (FIFOs, devices, links to them, files too large), entries kept in
// the file but handed to no list, and the side files of killed writers.
#include "userdict/UnicodeBackstore.h"

#include "UserDictTestSupport.h"
#include "platform/ChildProcess.h"
#include "platform/DurableFile.h"
#include "support/TestSupport.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordListFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace quorlex::test {
namespace {

// GetWords fills a set, so the result comes back ordered and without repeats whatever the file
// looks like. Lists expected from here must be written the same way. GetEntries can hold more than
// this, since it also counts entries that are handed to no list.
std::vector<std::string> WordsOf(Backstore &store) {
    std::set<LM_UniString> words;
    store.GetWords(words);
    return Texts(words);
}

TEST(UnicodeBackstore, WritesTheExactBytesAfterEachChange) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    UnicodeBackstore store(FileURL(path), kEnglish, false);
    ASSERT_EQ(ReadBytes(path), "") << "a store creates its missing file empty";

    struct Case {
        const char *what;
        std::function<void()> change;
        std::string bytes;
        // The bytes alone cannot tell a change that was skipped from one that wrote the same
        // content again, so each case also says whether a new file must have taken the old one's
        // place.
        bool rewritten;
    };
    // The cases share one store and one file and run in order: each expected text contains what
    // the earlier cases left behind. Moving or removing a case changes the bytes expected by those
    // after it.
    const std::vector<Case> cases = {
        {"one word", [&] { store.AddWord("cat"); }, "cat\n", true},
        {"the same word again writes nothing", [&] { store.AddWord("cat"); }, "cat\n", false},
        {"upper case sorts before lower case",
         [&] {
             // 'Z' is 0x5A and 'a' is 0x61, so plain byte order puts Zebra first, with no regard
             // to how a dictionary would sort them.
             store.AddWord("Zebra");
             store.AddWord("apple");
         },
         "Zebra\napple\ncat\n", true},
        {"a pair is one entry with 0x01 between its parts",
         [&] { store.AddWordPair("teh", "the"); }, "Zebra\napple\ncat\nteh\x01the\n", true},
        {"bytes compare unsigned: é (C3 A9) after z", [&] { store.AddWord("\xC3\xA9t\xC3\xA9"); },
         "Zebra\napple\ncat\nteh\x01the\n\xC3\xA9t\xC3\xA9\n", true},
        {"removing a missing word writes nothing", [&] { store.RemoveWord("dog"); },
         "Zebra\napple\ncat\nteh\x01the\n\xC3\xA9t\xC3\xA9\n", false},
        {"removing a word", [&] { store.RemoveWord("apple"); },
         "Zebra\ncat\nteh\x01the\n\xC3\xA9t\xC3\xA9\n", true},
        {"a line appended from outside survives the next change",
         [&] {
             // The temporary stream is closed at the end of this statement, so "yak" is in the
             // file before AddWord runs. The store has not seen that line; had it written only the
             // entries it held, the line would be lost.
             std::ofstream(path, std::ios::app) << "yak\n";
             store.AddWord("bee");
         },
         "Zebra\nbee\ncat\nteh\x01the\nyak\n\xC3\xA9t\xC3\xA9\n", true},
        {"clearing leaves zero bytes", [&] { store.Clear(); }, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Must be made before the change, so that it has the earlier file to compare with.
        FileWatch watch(path);
        c.change();
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(watch.Replaced(), c.rewritten);
    }
}

TEST(UnicodeBackstore, ReadsFilesOfOtherWritersByWhiteSpace) {
    TempDir dir;
    struct Case {
        const char *what;
        std::string bytes;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"carriage return and line feed", "cat\r\ndog\r\n", {"cat", "dog"}},
        {"no final line end, unsorted, repeated", "dog\ncat\ndog", {"cat", "dog"}},
        {"tabs, spaces, vertical tabs and form feeds", "a\tb c\vd\fe", {"a", "b", "c", "d", "e"}},
        {"a pair reads back as one word holding U+0001", "teh\x01the\n", {"teh\x01the"}},
        {"an entry that is no UTF-8 is not handed out", "ok\n\xFF\xFE\n", {"ok"}},
        {"an empty file", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("list.txt");
        // Each case overwrites the same path and then opens a new store on it, so no entries carry
        // over from the case before.
        WriteBytes(path, c.bytes);
        UnicodeBackstore store(FileURL(path), kEnglish, false);
        EXPECT_EQ(WordsOf(store), c.words);
        EXPECT_EQ(ReadBytes(path), c.bytes) << "reading never rewrites";
    }
}

TEST(UnicodeBackstore, KeepsEntriesItCannotHandOutWhenItRewrites) {
    TempDir dir;
    const std::string path = dir.file("list.txt");
    WriteBytes(path, "\xFF\n");
    UnicodeBackstore store(FileURL(path), kEnglish, false);
    // The added word forces a rewrite. The byte FF is not valid UTF-8 and cannot become a word,
    // yet it must come through unchanged; as the highest byte value it sorts after "ok".
    store.AddWord("ok");
    EXPECT_EQ(ReadBytes(path), "ok\n\xFF\n");
}

TEST(UnicodeBackstore, MissingFilesAndFoldersAndReadOnlyStores) {
    TempDir dir;
    {
        SCOPED_TRACE("a file in a missing folder: nothing is created, the store starts empty");
        const std::string path = dir.file("missing/added.txt");
        UnicodeBackstore store(FileURL(path), kEnglish, false);
        EXPECT_FALSE(Exists(dir.file("missing")));
        EXPECT_TRUE(WordsOf(store).empty());
        // Opening the store raised no error; the missing folder shows only when a change has to be
        // saved. The list must still be empty afterwards, so the word that failed to save is not
        // kept in memory either.
        EXPECT_EQ(ErrorOf([&] { store.AddWord("cat"); }), kErrorIO);
        EXPECT_TRUE(WordsOf(store).empty());
    }
    {
        SCOPED_TRACE("a read-only store never creates its file");
        const std::string path = dir.file("products.txt");
        UnicodeBackstore store(FileURL(path), kLanguageNeutral, true);
        EXPECT_FALSE(Exists(path));
        // Called without ErrorOf on purpose: a read-only store ignores the change quietly, and an
        // exception here would fail the test.
        store.AddWord("cat");
        EXPECT_FALSE(Exists(path));
        EXPECT_TRUE(WordsOf(store).empty());
    }
    {
        SCOPED_TRACE("a read-only store changes neither its entries nor its file");
        const std::string path = dir.file("fixed.txt");
        WriteBytes(path, "b\na\n");
        UnicodeBackstore store(FileURL(path), kEnglish, true);
        store.AddWord("cat");
        store.AddWordPair("teh", "the");
        store.RemoveWord("a");
        store.Clear();
        store.AddWords({LM_UniString("x")});
        std::set<LM_UniString> out;
        // The set stays empty although the store holds "a" and "b": on a read-only store this call
        // does not even hand out the existing words.
        store.AddWordsAndGetWords({LM_UniString("y")}, out);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(WordsOf(store), (std::vector<std::string>{"a", "b"}));
        // The file was written unsorted so that any rewrite would show, because a save would turn
        // it into "a\nb\n".
        EXPECT_EQ(ReadBytes(path), "b\na\n");
    }
}

TEST(UnicodeBackstore, TwoStoresOnOneFileKeepEachOthersWords) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    UnicodeBackstore first(FileURL(path), kEnglish, false);
    // Both stores open on the empty file, so neither learns of the other's words at construction.
    // Each change must take in the file's present content first; otherwise adding "dog" would
    // leave "dog\n" and drop "cat".
    UnicodeBackstore second(FileURL(path), kEnglish, false);
    first.AddWord("cat");
    second.AddWord("dog");
    first.RemoveWord("nothing");
    second.AddWordPair("teh", "the");
    first.AddWords({LM_UniString("emu")});
    EXPECT_EQ(ReadBytes(path), "cat\ndog\nemu\nteh\x01the\n");
    // "emu" was written by the first store after the last change made through the second, so
    // GetWords has to look at the file again and not only at the entries in memory.
    EXPECT_EQ(WordsOf(second), (std::vector<std::string>{"cat", "dog", "emu", "teh\x01the"}));
}

TEST(UnicodeBackstore, ThreadsChangingOneFileLoseNoWord) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    std::vector<std::thread> threads;
    // Each thread has a store of its own, so a lock inside one store object would not be enough:
    // reading, changing and saving must exclude other stores on the same file. The number t is
    // captured by value because the loop goes on changing it; path may be a reference because the
    // threads are joined before it goes.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&path, t] {
            UnicodeBackstore store(FileURL(path), kEnglish, false);
            for (int i = 0; i < 25; ++i)
                store.AddWord(
                    LM_UniString(("w" + std::to_string(t) + "x" + std::to_string(i)).c_str()));
        });
    for (std::thread &thread : threads)
        thread.join();
    UnicodeBackstore reader(FileURL(path), kEnglish, false);
    // Four threads with 25 words each, from w0x0 to w3x24, all different, make 100. One save based
    // on an outdated reading would drop another thread's word and lower the count.
    EXPECT_EQ(reader.GetEntries().size(), 100u);
}

TEST(UnicodeBackstore, AFailedSaveIsReportedAndChangesNothing) {
    TempDir dir;
    const std::string folder = dir.file("dictionary");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/added.txt";
    UnicodeBackstore store(FileURL(path), kEnglish, false);
    // Saved while the folder still exists, so that the store holds one entry against which the
    // failed changes below can be checked.
    store.AddWord("cat");
    // The folder goes away under the store: no new file can be written beside the old one.
    std::filesystem::remove_all(folder);

    struct Case {
        const char *what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a word", [&] { store.AddWord("dog"); }},
        {"a pair", [&] { store.AddWordPair("teh", "the"); }},
        {"a removal", [&] { store.RemoveWord("cat"); }},
        {"clearing", [&] { store.Clear(); }},
        {"many words",
         [&] {
             store.AddWords({LM_UniString("emu"), LM_UniString("fox")});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.change), kErrorIO);
        // First and GetEntries show what the store holds in memory. Since each failed change must
        // leave just "cat" there, every case starts from the same state. An entry changed before
        // the save succeeded would show up here.
        EXPECT_EQ(Texts(std::set<LM_UniString>{store.First()}), std::vector<std::string>{"cat"});
        EXPECT_EQ(store.GetEntries(), (WordListEntries{"cat"}));
        // A failed save must not bring the folder back.
        EXPECT_FALSE(Exists(folder));
    }
}

TEST(UnicodeBackstore, RefusesWordsThatWouldNotReadBackAsThemselves) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    UnicodeBackstore store(FileURL(path), kEnglish, false);
    struct Case {
        const char *what;
        std::function<void()> change;
        short code;
    };
    // Two kinds of refusal: text that is empty or would not come back as one entry gives
    // kErrorEmptyString ("New York" would be read as "New" and "York"), while a surrogate without
    // its partner has no UTF-8 form and gives kErrorCannotConvert. The text with a NUL is built
    // with its length, 3, because a bare pointer would end at the NUL.
    const std::vector<Case> cases = {
        {"an inner space", [&] { store.AddWord("New York"); }, kErrorEmptyString},
        {"a line feed", [&] { store.AddWord("a\nb"); }, kErrorEmptyString},
        {"a carriage return", [&] { store.AddWord(Units(u"a\rb")); }, kErrorEmptyString},
        {"an empty word", [&] { store.AddWord(""); }, kErrorEmptyString},
        {"a NUL inside", [&] { store.AddWord(Units(std::u16string(u"a\0b", 3))); },
         kErrorEmptyString},
        {"a lone high surrogate", [&] { store.AddWord(Units(u"a\xD800")); }, kErrorCannotConvert},
        {"a lone low surrogate", [&] { store.AddWord(Units(u"\xDC00")); }, kErrorCannotConvert},
        {"a pair part holding the pair mark", [&] { store.AddWordPair(Units(u"a\x0001"), "b"); },
         kErrorEmptyString},
        {"a pair part holding a space", [&] { store.AddWordPair("a", "b c"); }, kErrorEmptyString},
        {"many words with one bad",
         [&] {
             // The good word comes first, so the empty file expected below shows that the whole
             // batch is checked before anything is saved.
             store.AddWords({LM_UniString("ok"), Units(u"\xDC00")});
         },
         kErrorCannotConvert},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.change), c.code);
        EXPECT_EQ(ReadBytes(path), "");
    }
    // A surrogate pair is fine; a word entry may hold the pair mark (a pair read back).
    store.AddWord(Units(u"\xD83D\xDE00"));
    // AddWord takes the mark that AddWordPair refuses within a part. In a pair, a second mark
    // would leave it unclear where the first part ends; here the text is already a whole entry.
    store.AddWord(Units(u"teh\x0001the"));
    // D83D DE00 stands for U+1F600: 0x3D shifted left by 10 bits gives 0xF400, plus 0x200 and
    // 0x10000. Its UTF-8 form is F0 9F 98 80, and F0 sorts after 't' (0x74).
    EXPECT_EQ(ReadBytes(path), "teh\x01the\n\xF0\x9F\x98\x80\n");
}

TEST(UnicodeBackstore, RewritesKeepTheFilesModeAndLinks) {
    TempDir dir;
    const std::string target = dir.file("real.txt");
    const std::string link = dir.file("link.txt");
    WriteBytes(target, "b\n");
    // The mode is set explicitly so that the check below does not depend on the umask. A
    // replacement file has to be given the old file's mode, as it would otherwise keep the one it
    // was created with.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(target, link);
    // The store is given the link, not the file. Renaming a new file onto this path would replace
    // the link itself and leave real.txt with its old content, so the save has to go to the link's
    // target.
    UnicodeBackstore store(FileURL(link), kEnglish, false);
    store.AddWord("a");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "a\nb\n");
    EXPECT_EQ(std::filesystem::status(target).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(UnicodeBackstore, IteratesOverItsEntriesWithoutReadingTheFile) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    WriteBytes(path, "b\na\n");
    UnicodeBackstore store(FileURL(path), kEnglish, false);
    // Changes the file after the store has read it. The loop below must still yield "a" and "b"
    // from memory and not "c".
    WriteBytes(path, "c\n");
    std::vector<std::string> seen;
    // AtEnd is asked after each fetch and before the word is used: it turns true only when Next
    // has gone past the last entry, so the empty word returned then is not collected.
    for (LM_UniString word = store.First(); !store.AtEnd(); word = store.Next())
        seen.push_back(Utf8(word));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // Going on past the end is allowed and gives an empty word again.
    EXPECT_TRUE(store.Next().length() == 0);
}

TEST(UnicodeBackstore, NeitherReadsNorReplacesWhatIsNoRegularFile) {
    TempDir dir;
    const std::string outside = dir.file("outside");
    std::filesystem::create_directory(outside);
    ASSERT_EQ(::mkfifo((outside + "/fifo").c_str(), 0600), 0);
    struct Case {
        const char *what;
        std::function<void(const std::string &)> make; // makes what is at the path
    };
    const std::vector<Case> cases = {
        // A plain open of a FIFO waits for a writer for ever: the store would hang holding the
        // file's lock.
        {"a FIFO", [](const std::string &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to a FIFO",
         [&](const std::string &path) {
             std::filesystem::create_symlink(outside + "/fifo", path);
         }},
        {"a link to a device",
         [](const std::string &path) { std::filesystem::create_symlink("/dev/null", path); }},
        {"a link that leads nowhere",
         [&](const std::string &path) {
             std::filesystem::create_symlink(outside + "/missing", path);
         }},
        {"a folder", [](const std::string &path) { std::filesystem::create_directory(path); }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("list" + std::to_string(n++) + ".txt");
        // An ASSERT inside make returns only from that lambda, not from the test. If nothing was
        // made, the lstat check below stops the test.
        c.make(path);
        struct stat before;
        // lstat looks at a link itself, where stat would follow it and fail on the link that leads
        // nowhere.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        UnicodeBackstore store(FileURL(path), kEnglish, false);
        EXPECT_TRUE(WordsOf(store).empty());
        EXPECT_EQ(ErrorOf([&] { store.AddWord("cat"); }), kErrorIO);
        // Clearing needs none of the old content, yet it must be refused too, or it would put an
        // empty file where the FIFO, link or folder is.
        EXPECT_EQ(ErrorOf([&] { store.Clear(); }), kErrorIO);
        struct stat after;
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // A file renamed into place would have another inode, so an equal number shows that the
        // same object is still there.
        EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    // Saving through the dangling link would have created its target.
    EXPECT_FALSE(Exists(outside + "/missing"));
    EXPECT_TRUE(std::filesystem::is_fifo(outside + "/fifo"));
}

TEST(UnicodeBackstore, AFileTooLargeToReadIsNotReplaced) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    {
        // 64 GB of nothing, in no space on disk.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        // The ll suffix makes the shift 64 bits wide; the result, 68,719,476,736, does not fit in
        // a 32-bit int.
        const bool sparse = ::ftruncate(fd, 64ll << 30) == 0;
        ::close(fd);
        if (!sparse)
            GTEST_SKIP() << "no sparse files here";
    }
    UnicodeBackstore store(FileURL(path), kEnglish, false);
    EXPECT_TRUE(WordsOf(store).empty());
    // The store opened with an empty list because it could not read the file. Saving from that
    // state would replace the whole content with "cat\n", so the change must fail instead.
    EXPECT_EQ(ErrorOf([&] { store.AddWord("cat"); }), kErrorIO);
    EXPECT_EQ(std::filesystem::file_size(path), 64ull << 30) << "its content is not lost";
    // A file just within the limit is read.
    std::string large(kWordListFileLimit - 4, 'a');
    // The limit less 4, plus the 3 bytes added here, makes a file one byte short of the limit.
    large.append("\nb\n");
    WriteBytes(path, large);
    UnicodeBackstore reader(FileURL(path), kEnglish, false);
    // Counted with GetEntries because the long run of 'a' is an entry of the file but too long to
    // be handed out as a word.
    EXPECT_EQ(reader.GetEntries().size(), 2u);
}

TEST(UnicodeBackstore, KeepsEntriesNoWordCouldBeInTheFileButHandsThemToNoList) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    const std::string huge(10 << 20, 'w'); // a 10 MB "word"
    // These sit on both sides of the length limit: 63 letters are handed out, 64 are not. The
    // pairs below show that the mark does not count: 30 + 33 letters make 63 and pass, 30 + 34
    // make 64 and do not.
    const std::string longest(63, 'a'), tooLong(64, 'b');
    const std::string pair = std::string(30, 'c') + "\x01" + std::string(33, 'd');
    const std::string longPair = std::string(30, 'e') + "\x01" + std::string(34, 'f');
    WriteBytes(path, huge + "\n" + longest + "\n" + tooLong + "\n" + pair + "\n" + longPair +
                         "\nbell\x07word\ndel\x7F\nnext\xC2\x85line\nhy\x02phen\n");
    UnicodeBackstore store(FileURL(path), kEnglish, false);
    // Of the control characters, 07, 7F and U+0085 (C2 85) keep an entry out of the list, while 02
    // does not, so "hy\x02phen" is handed out.
    EXPECT_EQ(WordsOf(store), (std::vector<std::string>{longest, pair, "hy\x02phen"}));
    store.AddWord("new");
    const std::string written = ReadBytes(path);
    // The braced list needs a single element type, hence the std::string around the literals. Each
    // entry is searched for with its line feed, so one cut short at its end would not be found.
    for (const std::string &kept : {huge, tooLong, longPair, std::string("bell\x07word"),
                                    std::string("del\x7F"), std::string("next\xC2\x85line")})
        EXPECT_NE(written.find(kept + "\n"), std::string::npos) << "kept on rewrite";
    EXPECT_NE(written.find("new\n"), std::string::npos);
}

TEST(UnicodeBackstore, AKilledWritersSideFileGoesWithTheNextWrite) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    WriteBytes(path, "cat\n");
    {
        // A writer killed while it saves: its side file, as large as the list, stays behind.
        ChildProcess writer([path] {
            // Allocated and not deleted, so that no destructor can tidy the side file away. The
            // save is begun and written but not completed; 8 is the byte count of "cat\ndog\n".
            auto *saving = new platform::FileReplacement();
            if (saving->Begin(path) != 0 || saving->Write("cat\ndog\n", 8) != 0)
                ::_exit(2);
        });
        ASSERT_TRUE(writer.Started());
        // SIGKILL cannot be caught, so the child gets no chance to clean up.
        writer.Kill(SIGKILL);
    }
    auto sideFiles = [&] {
        int n = 0;
        // rfind with position 0 can match only at the start of the name, so this adds 1 for each
        // name with that prefix. The list itself, added.txt, has no leading dot and is not
        // counted.
        for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
            n += entry.path().filename().string().rfind(".added.txt.new-", 0) == 0;
        return n;
    };
    // Makes sure the killed child really left a side file; without it the later count of 0 would
    // prove nothing.
    ASSERT_EQ(sideFiles(), 1);
    UnicodeBackstore store(FileURL(path), kEnglish, false);
    EXPECT_EQ(sideFiles(), 1) << "reading leaves it";
    store.AddWord("emu");
    EXPECT_EQ(sideFiles(), 0);
    // "dog" stood only in the abandoned side file and must not appear: that file is removed, not
    // recovered.
    EXPECT_EQ(ReadBytes(path), "cat\nemu\n");
}

TEST(WordListFile, SplitsAtTheSixSeparatorsOnly) {
    // The literal is cut into pieces because a \x escape takes in every hex digit that follows:
    // "\x0Bc" would be read as one number. Runs of separators and those at either end yield no
    // empty entries. The no-break space (C2 A0) and 01 do not separate, so "d", "e" and "f" stay
    // one entry.
    EXPECT_EQ(SplitWordListText(" a\t\tb\r\n\x0B"
                                "c\x0C"
                                "d\xC2\xA0"
                                "e\x01"
                                "f "),
              (std::vector<std::string>{"a", "b", "c",
                                        "d\xC2\xA0"
                                        "e\x01"
                                        "f"}));
}

} // namespace
} // namespace quorlex::test
