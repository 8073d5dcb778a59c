// LM_exception and LM_FileSpec.
#include <gtest/gtest.h>

#include "LM_FileSpecifier.h"
#include "LM_exception.h"

#include <sstream>
#include <string>
#include <vector>

using quorlex::LM_exception;
using quorlex::LM_FileSpec;

// Checks two small value types with tables of ready-made objects. Exceptions are thrown, rethrown
// and copied, and must keep their code and message; file specifiers are built from several text
// forms and must return the path as UTF-8, both directly and through a stream.
TEST(Exception, CodeAndMessageSurviveCopiesAndRethrows) {
    struct Case {
        const char *name;
        LM_exception error;
        short code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"code alone", LM_exception(-201), -201, ""},
        {"C string", LM_exception(-301, "Unable to open hyphenation file"), -301,
         "Unable to open hyphenation file"},
        {"std::string", LM_exception(-450, std::string("migration")), -450, "migration"},
        {"null message", LM_exception(-1, static_cast<const char *>(nullptr)), -1, ""},
        {"engine status passed on", LM_exception(6, "product language error"), 6,
         "product language error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The inner handler catches by reference and rethrows the same object, so the outer
            // one, which knows only std::exception, can still cast it back to LM_exception.
            try {
                throw c.error;
            } catch (const LM_exception &e) {
                EXPECT_EQ(e.ErrorCode(), c.code);
                throw; // rethrown as it is
            }
        } catch (const std::exception &e) {
            EXPECT_EQ(std::string(e.what()), c.text);
            const LM_exception *lm = dynamic_cast<const LM_exception *>(&e);
            ASSERT_NE(lm, nullptr);
            LM_exception copy(*lm);
            EXPECT_EQ(copy.ErrorCode(), c.code);
            EXPECT_EQ(copy.Result(), c.code);
            EXPECT_EQ(std::string(copy.what()), c.text);
        }
    }
}

TEST(FileSpec, PathsAreStoredAsGiven) {
    static const unsigned short kUtf16[] = {'/', 'c', 0xE9, 0};
    // A surrogate without its partner has no UTF-8 form. The whole path then becomes empty; the
    // valid "/" before it is not kept.
    static const unsigned short kLoneSurrogate[] = {'/', 0xD800, 0};
    struct Case {
        const char *name;
        LM_FileSpec spec;
        std::string path;
    };
    // U+00E9 becomes the two bytes C3 A9, and U+00FC becomes C3 BC.
    const std::vector<Case> cases = {
        {"empty", LM_FileSpec(), ""},
        {"UTF-8 as it is", LM_FileSpec("a//b/"), "a//b/"},
        {"UTF-16", LM_FileSpec(kUtf16), "/c\xC3\xA9"},
        {"unconvertible UTF-16", LM_FileSpec(kLoneSurrogate), ""},
        {"wide", LM_FileSpec(L"/x\u00FC"), "/x\xC3\xBC"},
        {"copy", LM_FileSpec(LM_FileSpec("/p")), "/p"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.spec.GetPath(), c.path);
        std::ostringstream out;
        out << c.spec;
        EXPECT_EQ(out.str(), c.path);
    }

    LM_FileSpec joined("/a/b");
    // Appending joins the texts as they are, so a caller who wants "/a/b/c" must supply the slash.
    joined += LM_FileSpec("c");
    EXPECT_EQ(joined.GetPath(), "/a/bc") << "no separator is added";
}
