#pragma once
// What the bundle-layer tests share: the identifiers of the fixture bundles, the interface of
// the fixture module's instances (fixtures/FixtureModule.c) and a runner for tools/mkbundle.

#include "platform/Uuid.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

using quorlex::platform::Uuid;

// The factories of fixtures/Fixture.plist.in: one that makes instances, one that declines,
// one whose function the module does not export.
inline const Uuid kMakingFactory = *Uuid::Parse("B1A0F7E2-0C55-4B9E-9D43-6A3E1F2B7C01");
inline const Uuid kDecliningFactory = *Uuid::Parse("B1A0F7E2-0C55-4B9E-9D43-6A3E1F2B7C02");
inline const Uuid kMissingFunctionFactory = *Uuid::Parse("B1A0F7E2-0C55-4B9E-9D43-6A3E1F2B7C03");
// The types: the first is made by the first two factories, the second by the third.
inline const Uuid kType = *Uuid::Parse("C2B1E8F3-1D66-4CAF-8E54-7B4F2A3C8D10");
inline const Uuid kOtherType = *Uuid::Parse("A0000000-0000-4000-8000-000000000020");

struct Instance;
struct Interface {
    void (*TypeBytes)(const Instance *self, std::uint8_t out[16]);
    const CFUUIDBytes *(*TypePointer)(const Instance *self);
    void (*Release)(Instance *self);
};
struct Instance {
    const Interface *table;
};

inline std::string Quote(const std::string &text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs mkbundle with the arguments (each quoted here); true when it succeeds.
inline bool MakeBundle(const std::vector<std::string> &args) {
    std::string line;
    for (const std::string &arg : args)
        line += Quote(arg) + " ";
    return quorlex::test::RunTool("mkbundle", line);
}

// A bundle folder at path with the fixture module as its code and the description lines as
// its property file.
inline bool MakeFixtureBundle(const std::string &path, const std::vector<std::string> &lines) {
    std::vector<std::string> args = {"--output", path, "--module", QUORLEX_FIXTURE_MODULE};
    for (const std::string &line : lines) {
        args.push_back("--set");
        args.push_back(line);
    }
    return MakeBundle(args);
}

} // namespace fixture
