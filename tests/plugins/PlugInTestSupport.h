#pragma once
// What the tests of the plug-in host share: bundles of the scripted fake plug-in made from
// description lines (tools/mkbundle), the script of a loaded bundle, UTF-16 and UTF-8 texts.

#include "fake/FakePlugIn.h"

#include "LM_UniString.h"
#include "TextConversion.h"
#include "platform/Bundle.h"
#include "support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace plugin_test {

inline std::string Quote(const std::string &text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The lines every fake bundle starts with: its factory and one type, whose identifier is the
// class identifier (typeId), made by that factory.
inline std::vector<std::string> FakeTypeLines(const std::string &typeId) {
    const std::string factory = "5A0E0F00-0000-4000-8000-0000000000F1";
    return {"CFPlugInFactories/" + factory + " = " + fakeplugin::kFactoryFunction,
            "CFPlugInTypes/" + typeId + ":array = " + factory};
}

// Writes a bundle at path with the fake module (or the file module) as its code and the lines
// as its property file (no property file when noProperties); true when mkbundle succeeds.
inline bool MakeFakeBundle(const std::string &path, const std::vector<std::string> &lines,
                           bool noProperties = false,
                           const std::string &module = QUORLEX_FAKE_PLUGIN_MODULE) {
    std::string args =
        "--output " + Quote(path) + " --module " + Quote(module) + " --executable FakePlugIn";
    for (const std::string &line : lines)
        args += " --set " + Quote(line);
    if (noProperties)
        args += " --no-property-file";
    return quorlex::test::RunTool("mkbundle", args);
}

// The script of the fake module that the bundle at path loads (loading it when it is not).
inline fakeplugin::Script *ScriptOf(const std::string &bundlePath) {
    auto bundle = quorlex::platform::Bundle::Open(bundlePath);
    if (!bundle)
        return nullptr;
    auto function = reinterpret_cast<fakeplugin::ScriptFunction>(
        bundle->FunctionPointerForName(fakeplugin::kScriptFunction));
    return function ? function() : nullptr;
}

// While one lives, a plug-in that ends the process on its own (its code calling exit) ends it
// with a failure status, so that the run cannot pass for a test that finished.
class NoExitWhileAlive {
public:
    NoExitWhileAlive() {
        static const bool registered = (std::atexit(&FailIfInside) == 0);
        (void)registered;
        Inside() = true;
    }
    ~NoExitWhileAlive() { Inside() = false; }
    NoExitWhileAlive(const NoExitWhileAlive &) = delete;
    NoExitWhileAlive &operator=(const NoExitWhileAlive &) = delete;

private:
    static std::atomic<bool> &Inside() {
        static std::atomic<bool> inside{false};
        return inside;
    }
    static void FailIfInside() {
        if (Inside())
            _exit(3);
    }
};

inline std::u16string U16(const std::string &ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

inline quorlex::LM_UniString Uni(const std::string &utf8) { return quorlex::LM_UniString(utf8); }

inline std::string Utf8(const quorlex::LM_UniString &text) {
    return quorlex::UniCharsToUTF8String(text.c_str());
}

// A UTF-16 path with a 0 unit, as LoadTypeLib takes it.
inline std::vector<UniChar> PathUnits(const std::string &utf8) {
    unsigned short *units = quorlex::CStringToUniChars(utf8.c_str(), quorlex::kTextEncodingUTF8);
    std::vector<UniChar> path;
    for (const unsigned short *u = units; *u; ++u)
        path.push_back(*u);
    path.push_back(0);
    quorlex::DeleteUniChars(units);
    return path;
}

} // namespace plugin_test
