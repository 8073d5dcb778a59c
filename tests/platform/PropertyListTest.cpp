// Property lists: the file's order kept, typed reads checked, bad files refused whole, texts
// bounded to the buffer that readers of bundle properties use.
#include <gtest/gtest.h>

#include "platform/PropertyListReader.h"
#include "platform/PropertyValue.h"
#include "support/TestSupport.h"

#include <pthread.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

using namespace quorlex::platform;

namespace {

// Feeds property lists to the parser as texts and as files, and checks the status together with
// what the dictionary then holds. This function puts a body inside the XML declaration and the
// plist root, so that a case can vary the body alone; tests about the surroundings spell out the
// whole text. A list that is read fills the caller's dictionary, and a refused one must leave it
// as it was. The last tests cover what lies on either side of parsing: how long a text a reader of
// properties accepts, and which files are opened at all.
std::string PropertyList(const std::string &body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

// Walks the dictionary in its own order and does not sort, so comparing the result checks the
// order as well as the keys.
std::vector<std::string> Keys(const PropertyDictionary &dictionary) {
    std::vector<std::string> keys;
    for (const PropertyEntry &entry : dictionary)
        keys.push_back(entry.key);
    return keys;
}

// Parses on a thread with a stack of 512 KiB: a parser that recursed once per level of a file's
// nesting would run out of it long before a property file reaches its size limit.
PropertyListStatus ParseOnASmallStack(const std::string &text) {
    // The thread gets a pointer to this local, which stays valid because the function joins the
    // thread before it returns. The status starts as Read, so if no thread could be made, a caller
    // that expects a refusal fails too.
    struct Job {
        const std::string *text;
        PropertyListStatus status;
    } job{&text, PropertyListStatus::Read};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 512 * 1024);
    pthread_t thread;
    // A lambda that captures nothing converts to the plain function pointer that pthread_create
    // takes, which is why the job travels through the void pointer.
    const int made = pthread_create(
        &thread, &attributes,
        [](void *argument) -> void * {
            Job *running = static_cast<Job *>(argument);
            PropertyDictionary info;
            running->status = ParsePropertyList(*running->text, info);
            return nullptr;
        },
        &job);
    // The attributes are needed only while the thread is being made, so they can go while it still
    // runs.
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(made, 0);
    if (made == 0)
        pthread_join(thread, nullptr);
    // Read after the join, so the thread has finished writing the status.
    return job.status;
}

// Binary mode writes the bytes as given. The stream is a temporary that is closed at the end of
// the statement, so the file is complete before a test opens it.
void WriteFile(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PropertyList, KeepsTheOrderInWhichTheFileWritesKeys) {
    // The keys are chosen so that sorting would show: Zeta stands before Alpha, the identifier
    // starting with F before the one starting with 1, and in the array b before a.
    PropertyDictionary info;
    ASSERT_EQ(ParsePropertyList(PropertyList(R"(<dict>
  <key>Zeta</key><string>last letter, first key</string>
  <key>CFPlugInTypes</key>
  <dict>
    <key>F0000000-0000-0000-0000-000000000001</key><array><string>b</string><string>a</string></array>
    <key>10000000-0000-0000-0000-000000000002</key><array/>
  </dict>
  <key>Alpha</key><integer>1</integer>
</dict>)"),
                                info),
              PropertyListStatus::Read);
    EXPECT_EQ(Keys(info), (std::vector<std::string>{"Zeta", "CFPlugInTypes", "Alpha"}));
    ASSERT_NE(info.First(), nullptr);
    EXPECT_EQ(info.First()->key, "Zeta");

    const PropertyDictionary *types = info.GetDictionary("CFPlugInTypes");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->First()->key, "F0000000-0000-0000-0000-000000000001");
    EXPECT_EQ(Keys(*types), (std::vector<std::string>{"F0000000-0000-0000-0000-000000000001",
                                                      "10000000-0000-0000-0000-000000000002"}));
    const PropertyArray *factories = types->GetArray("F0000000-0000-0000-0000-000000000001");
    ASSERT_NE(factories, nullptr);
    ASSERT_EQ(factories->Size(), 2u);
    EXPECT_EQ(*factories->GetString(0), "b");
    EXPECT_EQ(*factories->GetString(1), "a");
    // An index past the end gives null, so a caller can tell it from an empty text. The empty
    // array further down is present and has no elements, which is not the same as a missing key.
    EXPECT_EQ(factories->GetString(2), nullptr);
    EXPECT_TRUE(types->GetArray("10000000-0000-0000-0000-000000000002")->Empty());
}

TEST(PropertyList, ReadsAValueOfAnotherKindAsAbsent) {
    PropertyDictionary info;
    ASSERT_EQ(ParsePropertyList(PropertyList(R"(<dict>
  <key>text</key><string>Lexhaus</string>
  <key>number</key><integer>-5</integer>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>list</key><array><string>x</string><integer>2</integer></array>
  <key>table</key><dict><key>k</key><string>v</string></dict>
  <key>real</key><real>1.5</real>
  <key>date</key><date>2020-01-01T00:00:00Z</date>
  <key>data</key><data>AAEC</data>
</dict>)"),
                                info),
              PropertyListStatus::Read);
    struct Case {
        const char *key;
        PropertyKind kind;
    };
    const std::vector<Case> cases = {
        {"text", PropertyKind::String}, {"number", PropertyKind::Integer},
        {"yes", PropertyKind::Boolean}, {"no", PropertyKind::Boolean},
        {"list", PropertyKind::Array},  {"table", PropertyKind::Dictionary},
        {"real", PropertyKind::Other},  {"date", PropertyKind::Other},
        {"data", PropertyKind::Other},
    };
    // Tries all five typed reads on each key and expects a value from the one that matches its
    // kind. The key "real" is present and of kind Other, so all five find nothing there.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(info.Contains(c.key));
        EXPECT_EQ(info.Find(c.key)->Kind(), c.kind);
        EXPECT_EQ(info.GetString(c.key) != nullptr, c.kind == PropertyKind::String);
        EXPECT_EQ(info.GetInteger(c.key).has_value(), c.kind == PropertyKind::Integer);
        EXPECT_EQ(info.GetBoolean(c.key).has_value(), c.kind == PropertyKind::Boolean);
        EXPECT_EQ(info.GetArray(c.key) != nullptr, c.kind == PropertyKind::Array);
        EXPECT_EQ(info.GetDictionary(c.key) != nullptr, c.kind == PropertyKind::Dictionary);
    }
    EXPECT_EQ(*info.GetString("text"), "Lexhaus");
    EXPECT_EQ(*info.GetInteger("number"), -5);
    EXPECT_EQ(*info.GetBoolean("yes"), true);
    // A false value is still a value: has_value is true for "no", so callers must test for
    // presence before they look at the value itself.
    EXPECT_EQ(*info.GetBoolean("no"), false);
    EXPECT_EQ(info.GetArray("list")->GetString(1), nullptr); // an integer element
    EXPECT_EQ(*info.GetDictionary("table")->GetString("k"), "v");
    EXPECT_FALSE(info.Contains("missing"));
    EXPECT_EQ(info.GetString("missing"), nullptr);
    EXPECT_EQ(info.GetString("Text"), nullptr); // keys are compared byte for byte
}

TEST(PropertyList, ARepeatedKeyKeepsItsFirstPlaceAndTakesItsLastValue) {
    // The dictionary first holds a=1, then b=2, and then a is set to 3 in place: the keys stay a,
    // b and do not become b, a.
    PropertyDictionary info;
    ASSERT_EQ(ParsePropertyList(PropertyList("<dict><key>a</key><string>1</string>"
                                             "<key>b</key><string>2</string>"
                                             "<key>a</key><string>3</string></dict>"),
                                info),
              PropertyListStatus::Read);
    EXPECT_EQ(Keys(info), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*info.GetString("a"), "3");
}

TEST(PropertyList, RefusesWhatIsNoWellFormedListWithADictionaryOnTop) {
    // Both texts already hold the outer dictionary. The first loop starts at 1 and adds one level
    // fewer than the limit, so deep has exactly as many dictionaries as allowed; the second starts
    // at 0, so deepest has one more.
    std::string deep = "<dict>", deepest = "<dict>";
    for (std::size_t i = 1; i < kMaxPropertyListNesting; ++i)
        deep += "<key>k</key><dict>";
    for (std::size_t i = 0; i < kMaxPropertyListNesting; ++i)
        deepest += "<key>k</key><dict>";
    std::string deepClose, deepestClose;
    for (std::size_t i = 0; i < kMaxPropertyListNesting; ++i)
        deepClose += "</dict>";
    // One closing tag more, to match the additional level. Both texts are balanced, so the depth
    // is the one difference that can decide between them.
    deepestClose = deepClose + "</dict>";

    struct Case {
        const char *name;
        std::string text;
        PropertyListStatus status;
    };
    // The text cut short ends after 60 bytes: 39 for the XML declaration with its line break and
    // 21 for the opening plist tag, so not even the dictionary has begun. The byte C3 announces a
    // second byte that does not come, and C0 AF is a two-byte spelling of the slash, which UTF-8
    // forbids. The text that is too large is a good list followed by spaces, and is refused as
    // unreadable and not as malformed.
    const std::vector<Case> cases = {
        {"a dictionary", PropertyList("<dict><key>a</key><string>x</string></dict>"),
         PropertyListStatus::Read},
        {"after a byte-order mark", "\xEF\xBB\xBF" + PropertyList("<dict/>"),
         PropertyListStatus::Read},
        {"nested as deep as allowed", PropertyList(deep + deepClose), PropertyListStatus::Read},
        {"empty", "", PropertyListStatus::Malformed},
        {"not XML", "QVPlugInName = Lexhaus", PropertyListStatus::Malformed},
        {"cut short", PropertyList("<dict><key>a</key><string>x</string>").substr(0, 60),
         PropertyListStatus::Malformed},
        {"a tag left open", PropertyList("<dict><key>a</key><string>x</strin></dict>"),
         PropertyListStatus::Malformed},
        {"an array on top", PropertyList("<array><string>x</string></array>"),
         PropertyListStatus::Malformed},
        {"a text on top", PropertyList("<string>x</string>"), PropertyListStatus::Malformed},
        {"a text that is no UTF-8", PropertyList("<dict><key>a</key><string>\xFF</string></dict>"),
         PropertyListStatus::Malformed},
        {"a key that is no UTF-8", PropertyList("<dict><key>\xC3</key><string>x</string></dict>"),
         PropertyListStatus::Malformed},
        {"an overlong form", PropertyList("<dict><key>a</key><string>\xC0\xAF</string></dict>"),
         PropertyListStatus::Malformed},
        {"a lone surrogate", PropertyList("<dict><key>a</key><string>&#xD800;</string></dict>"),
         PropertyListStatus::Malformed},
        {"a zero character", PropertyList("<dict><key>a</key><string>a&#0;b</string></dict>"),
         PropertyListStatus::Malformed},
        {"an entity of its own",
         "<!DOCTYPE plist [<!ENTITY e \"boom\">]>" +
             PropertyList("<dict><key>a</key><string>&e;</string></dict>"),
         PropertyListStatus::Malformed},
        {"nested too deep", PropertyList(deepest + deepestClose), PropertyListStatus::Malformed},
        {"too large", PropertyList("<dict/>") + std::string(kMaxPropertyListBytes, ' '),
         PropertyListStatus::Unreadable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PropertyDictionary info;
        // An entry put in beforehand shows whether a refused text touched the dictionary. A parser
        // that filled it while reading would leave other keys behind or lose this one.
        info.Set("left", PropertyValue::String("as it was"));
        const PropertyListStatus status = ParsePropertyList(c.text, info);
        EXPECT_EQ(status, c.status);
        if (status != PropertyListStatus::Read) {
            EXPECT_EQ(Keys(info), std::vector<std::string>{"left"});
        }
    }
}

TEST(PropertyList, RefusesAFileThatIsNoPropertyListAroundItsDictionary) {
    const std::string xmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string appleDocType = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    const std::string body = "<dict><key>a</key><string>x</string></dict>";
    const std::string list = "<plist version=\"1.0\">" + body + "</plist>";
    struct Case {
        const char *name;
        std::string text;
        PropertyListStatus status;
    };
    // The good cases show what may stand around the root: the usual document type, comments and
    // white space. A comment may hold what looks like tags, so a search for "</plist>" in the text
    // would end the list too early. Among the others are lists whose dictionary is perfectly good
    // but has something more, something less or something else around it.
    const std::vector<Case> cases = {
        {"the usual document type", xmlDeclaration + appleDocType + list, PropertyListStatus::Read},
        {"comments and white space around the root",
         xmlDeclaration + "<!-- made by hand -->\n" + list + "\n<!-- <dict> -->\n \t\r\n",
         PropertyListStatus::Read},
        {"a comment holding tags inside",
         xmlDeclaration + "<plist version=\"1.0\"><dict><!-- </dict></plist> --><key>a</key>"
                          "<string>x</string></dict></plist>",
         PropertyListStatus::Read},
        {"a document type with an internal subset",
         xmlDeclaration + "<!DOCTYPE plist [<!ELEMENT plist ANY>]>\n" + list,
         PropertyListStatus::Malformed},
        {"an entity declared after the document type",
         xmlDeclaration + appleDocType + "<!ENTITY e \"boom\">" + list,
         PropertyListStatus::Malformed},
        {"two document types", xmlDeclaration + appleDocType + appleDocType + list,
         PropertyListStatus::Malformed},
        {"no plist root", xmlDeclaration + body, PropertyListStatus::Malformed},
        {"another root", xmlDeclaration + "<list>" + body + "</list>",
         PropertyListStatus::Malformed},
        {"text after the root", xmlDeclaration + list + "garbage", PropertyListStatus::Malformed},
        {"an element after the root", xmlDeclaration + list + "<dict/>",
         PropertyListStatus::Malformed},
        {"a second list after the root", xmlDeclaration + list + list,
         PropertyListStatus::Malformed},
        {"text before the root", xmlDeclaration + "x" + list, PropertyListStatus::Malformed},
        {"a root left open", xmlDeclaration + "<plist version=\"1.0\">" + body,
         PropertyListStatus::Malformed},
        {"a comment left open", xmlDeclaration + list + "<!-- ", PropertyListStatus::Malformed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PropertyDictionary info;
        EXPECT_EQ(ParsePropertyList(c.text, info), c.status);
        // The key must be absent after a refusal, even where the dictionary itself was complete
        // before the fault, as with text after the root.
        EXPECT_EQ(info.Contains("a"), c.status == PropertyListStatus::Read);
    }
}

TEST(PropertyList, CountsTheNestingOfElementsWhateverTheirTagsHold) {
    // Opening tags whose attribute values hold "/>" or ">", which a reader of text could take
    // for the end of an empty element, and elements other than arrays and dictionaries.
    auto nested = [](std::size_t depth, const std::string &open, const std::string &close) {
        // Writes all opening tags and then the same number of closing ones, so the arrays are
        // properly nested and the depth is what counts against them.
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += open;
        for (std::size_t i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    const std::size_t over = kMaxPropertyListNesting + 1;
    struct Case {
        const char *name;
        std::string text;
    };
    // A reader that takes the first "/>" for the end of a tag would think each of these arrays
    // empty and count no depth at all. Forty thousand levels come to 880,000 bytes of tags; on a
    // stack of 524,288 bytes that leaves about 13 bytes a level, far too few for a function call.
    // Malformed also means that this text stays under the size limit, since one above it would be
    // unreadable.
    const std::vector<Case> cases = {
        {"arrays with \"/>\" in an attribute",
         PropertyList("<dict><key>a</key>" + nested(over, "<array a=\"/>\">", "</array>") +
                      "</dict>")},
        {"arrays with '>' in an attribute",
         PropertyList("<dict><key>a</key>" + nested(over, "<array a='>'>", "</array>") +
                      "</dict>")},
        {"forty thousand of them",
         PropertyList("<dict><key>a</key>" + nested(40000, "<array a=\"/>\">", "</array>") +
                      "</dict>")},
        {"text elements inside text elements",
         PropertyList("<dict><key>a</key>" + nested(over + 2, "<string>", "</string>") +
                      "</dict>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Refused before anything builds a tree of it.
        EXPECT_EQ(ParseOnASmallStack(c.text), PropertyListStatus::Malformed);
    }
    // An empty element does not nest: as many as fit side by side.
    PropertyDictionary info;
    std::string side;
    // Uses as many arrays as were too many when nested. A count that rose with each opening tag
    // and did not fall again would refuse them.
    for (std::size_t i = 0; i < over; ++i)
        side += "<array/>";
    EXPECT_EQ(ParsePropertyList(
                  PropertyList("<dict><key>a</key><array>" + side + "</array></dict>"), info),
              PropertyListStatus::Read);
}

TEST(PropertyList, BoundsTextsToTheReadersBuffer) {
    // Two bytes for one letter, so a limit counted in letters would give another answer than one
    // counted in bytes.
    const std::string twoByte = "\xC3\xA9"; // é
    std::string fits127, over128;
    for (int i = 0; i < 127; ++i)
        fits127 += twoByte;
    // 127 letters take 254 bytes and fit; 128 take 256 bytes, one more than the 255 that remain
    // beside the terminating zero.
    over128 = fits127 + twoByte;
    struct Case {
        const char *name;
        PropertyValue value;
        TextRead read;
    };
    // A text that does not fit is refused whole and not cut, which could split a letter. The
    // length 3 for the text with a zero byte is needed because a string made from the literal
    // alone would end at the zero. Values that are no text count as absent, not as texts that
    // can't be converted.
    const std::vector<Case> cases = {
        {"255 bytes", PropertyValue::String(std::string(255, 'x')), TextRead::Read},
        {"256 bytes", PropertyValue::String(std::string(256, 'x')), TextRead::NotConvertible},
        {"300 bytes", PropertyValue::String(std::string(300, 'x')), TextRead::NotConvertible},
        {"127 two-byte letters", PropertyValue::String(fits127), TextRead::Read},
        {"128 two-byte letters", PropertyValue::String(over128), TextRead::NotConvertible},
        {"empty", PropertyValue::String(""), TextRead::Read},
        {"no UTF-8", PropertyValue::String("\xFF"), TextRead::NotConvertible},
        {"a zero byte", PropertyValue::String(std::string("a\0b", 3)), TextRead::NotConvertible},
        {"an integer", PropertyValue::Integer(7), TextRead::Absent},
        {"an array", PropertyValue::Array(PropertyArray()), TextRead::Absent},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to show that only a successful read writes to it. The empty text is
        // such a read, so there the output becomes empty.
        std::string out = "unchanged";
        EXPECT_EQ(ReadBoundedText(&c.value, out), c.read);
        EXPECT_EQ(out, c.read == TextRead::Read ? *c.value.AsString() : "unchanged");
    }
    std::string out;
    // A null pointer counts as absent, just like a value of another kind.
    EXPECT_EQ(ReadBoundedText(nullptr, out), TextRead::Absent);
    const PropertyValue shortText = PropertyValue::String("abcd");
    // The last argument is the size of the buffer with its terminating zero: "abcd" needs 5 bytes,
    // so 5 is enough and 4 is not.
    EXPECT_EQ(ReadBoundedText(&shortText, out, 5), TextRead::Read);
    EXPECT_EQ(ReadBoundedText(&shortText, out, 4), TextRead::NotConvertible);
}

TEST(PropertyList, ReadsOnlyPlainFilesUpToTheLimit) {
    quorlex::test::TempDir dir;
    const std::string good = PropertyList("<dict><key>a</key><string>x</string></dict>");
    WriteFile(dir.file("good.plist"), good);
    // Exactly the limit, and one byte more, padded with white space after the list.
    WriteFile(dir.file("limit.plist"),
              good + std::string(kMaxPropertyListBytes - good.size(), ' '));
    // The padding brings the length to the limit plus one. The list itself is the same as in the
    // file at the limit, so the size alone makes the difference.
    WriteFile(dir.file("over.plist"),
              good + std::string(kMaxPropertyListBytes - good.size() + 1, ' '));
    WriteFile(dir.file("broken.plist"), "<plist><dict>");
    ASSERT_EQ(mkdir(dir.file("folder.plist").c_str(), 0755), 0);
    // A pipe nobody writes to: opening or reading it must not wait.
    ASSERT_EQ(mkfifo(dir.file("pipe.plist").c_str(), 0644), 0);

    struct Case {
        const char *name;
        PropertyListStatus status;
    };
    // The last case goes through a regular file as if it were a folder. The system reports that
    // differently from a name that does not exist, but the reader calls both missing. Unreadable
    // is for what exists but is no plain file within the limit, and Malformed for a file whose
    // content was read and refused.
    const std::vector<Case> cases = {
        {"good.plist", PropertyListStatus::Read},
        {"limit.plist", PropertyListStatus::Read},
        {"over.plist", PropertyListStatus::Unreadable},
        {"broken.plist", PropertyListStatus::Malformed},
        {"folder.plist", PropertyListStatus::Unreadable},
        {"pipe.plist", PropertyListStatus::Unreadable},
        {"missing.plist", PropertyListStatus::Missing},
        {"good.plist/below", PropertyListStatus::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PropertyDictionary info;
        EXPECT_EQ(ReadPropertyListFile(dir.file(c.name), info), c.status);
        // The key arrives only with a successful read; each of the other statuses leaves the
        // dictionary without it.
        EXPECT_EQ(info.Contains("a"), c.status == PropertyListStatus::Read);
    }
}

} // namespace
