// mkbundle: writes a bundle folder (a plug-in or a framework) from a short description, for
// plug-in authors (installed as quorlex-mkbundle), tests and demonstrations: the property file
// from a template or from description lines, the code copied from a built module. The layout
// is the one of docs/plugin-bundles.md:
//     <Name>.<ext>/Contents/Info.plist
//     <Name>.<ext>/Contents/Linux/<exe>.so
// The bundle is made beside its place and moved there whole, so a failure leaves nothing
// half-written.

#include "BundleDescription.h"

#include "platform/Bundle.h"
#include "platform/PropertyListReader.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
namespace platform = quorlex::platform;

namespace {

// Printed by --help alone; argument errors only point to it. ParseArguments and MakePropertyFile
// carry out the defaults and exclusions stated here, so a change to either belongs in this text
// too.
const char kUsage[] =
    "usage: mkbundle --output <folder>/<Name>.<ext> [options]\n"
    "\n"
    "Writes the bundle <Name>.<ext>: Contents/Info.plist and Contents/Linux/<exe>.so.\n"
    "\n"
    "  --template <file>     the property file: a copy of file in which every @NAME@ given\n"
    "                        by --define is replaced\n"
    "  --define NAME=VALUE   a replacement for the template (NAME: letters, digits, _)\n"
    "  --set <line>          a description line (below) of the property file; repeatable\n"
    "  --properties <file>   description lines from a file, one a line\n"
    "  --module <file>       the code, copied to Contents/Linux/<exe>.so\n"
    "  --executable <name>   <exe>; default: the property file's \"CFBundleExecutable\",\n"
    "                        else <Name>. Description lines without \"CFBundleExecutable\"\n"
    "                        get this name as its value\n"
    "  --no-property-file    write no Info.plist\n"
    "  --force               replace a bundle that is already at the output\n"
    "  --help                this text\n"
    "\n"
    "A template and description lines do not go together. Description lines:\n"
    "  <key>[/<key>...][:<type>] = <value>\n"
    "A path of keys names nested dictionaries, made in the order of the lines; a key given\n"
    "again takes its new value in its first place. Types: string (the default; the value as\n"
    "it stands, spaces around it trimmed), integer, boolean (true or false), real, array\n"
    "(strings separated by commas; nothing for an empty array) and dict (an empty\n"
    "dictionary; no value). Blank lines and lines beginning with \"#\" are skipped.\n"
    "Example (make identifiers of your own: cat /proc/sys/kernel/random/uuid):\n"
    "  CFBundleExecutable = Lexhaus\n"
    "  CFPlugInFactories/B7D41E20-6C9A-4F35-9E18-2A5C0D73F4B6 = LexhausFactory\n"
    "  CFPlugInTypes/5E92C0A7-3D14-4B68-A7F1-C08E6B2D9A35:array = "
    "B7D41E20-6C9A-4F35-9E18-2A5C0D73F4B6\n"
    "  QVPlugInServices:array = SpellingService, HyphenationService\n";

// The command line after parsing. An empty string means the option was not given, so an explicit
// empty value such as --module "" counts as absent.
struct Options {
    std::string output;
    std::string templateFile;
    std::map<std::string, std::string> defines;
    // Lines from --set and --properties share this list in command-line order, which decides which
    // value of a repeated key wins.
    std::vector<std::string> lines;
    std::string module;
    std::string executable;
    bool noPropertyFile = false;
    bool force = false;
};

// Ends the process with status 1. std::exit does not unwind the stack, so a caller that has
// already put something on disk must remove it first; WriteBundle does that through its fail
// lambda.
[[noreturn]] void Die(const std::string &message) {
    std::cerr << "mkbundle: " << message << "\n";
    std::exit(1);
}

// Reads the whole file in binary mode, so line ends and other bytes reach the template copy
// unchanged. An empty file is a success with empty text.
bool ReadFile(const std::string &path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Accepts ASCII letters, digits and "_" in the default locale. Refusing "@" and the empty name
// matters to Substitute: a name with "@" could never match there, and "@@" in a template stays as
// it is.
bool IsDefineName(const std::string &name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Returns options whose combinations have been checked, or ends the process. Nothing is written to
// disk here, so an error at this stage needs no cleanup.
Options ParseArguments(int argc, char **argv) {
    Options options;
    // Takes the argument after the option and moves the loop's index onto it, so that the loop
    // does not read the value as an option. The value is taken as it stands, even when it begins
    // with "--".
    auto value = [&](int &i) -> std::string {
        if (i + 1 >= argc)
            Die(std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            std::exit(0);
        } else if (arg == "--output") {
            options.output = value(i);
        } else if (arg == "--template") {
            options.templateFile = value(i);
        } else if (arg == "--define") {
            const std::string define = value(i);
            // The split is at the first "=", so A=b=c defines A as "b=c", and A= defines it as
            // empty. A name defined twice keeps the last value.
            const std::size_t equals = define.find('=');
            const std::string name = define.substr(0, equals);
            if (equals == std::string::npos || !IsDefineName(name))
                Die("--define needs NAME=VALUE, not \"" + define + "\"");
            options.defines[name] = define.substr(equals + 1);
        } else if (arg == "--set") {
            options.lines.push_back(value(i));
        } else if (arg == "--properties") {
            const std::string path = value(i);
            std::string text;
            if (!ReadFile(path, text))
                Die("cannot read " + path);
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                options.lines.push_back(line);
        } else if (arg == "--module") {
            options.module = value(i);
        } else if (arg == "--executable") {
            options.executable = value(i);
        } else if (arg == "--no-property-file") {
            options.noPropertyFile = true;
        } else if (arg == "--force") {
            options.force = true;
        } else {
            Die("unknown argument \"" + arg + "\" (see --help)");
        }
    }
    if (options.output.empty())
        Die("--output is needed (see --help)");
    if (!options.templateFile.empty() && !options.lines.empty())
        Die("a template and description lines do not go together");
    // Without this check the lines or the template would be dropped silently, since WriteBundle
    // writes no property file under this option.
    if (options.noPropertyFile && (!options.templateFile.empty() || !options.lines.empty()))
        Die("--no-property-file goes with neither a template nor description lines");
    // The name becomes a file name inside the bundle, so a path is refused here. Names that come
    // from the property file or from the output are checked later, in MakePropertyFile.
    if (!options.executable.empty() && !platform::IsPlainFileName(options.executable))
        Die("--executable needs a plain file name");
    return options;
}

// Replaces each defined @NAME@ in one pass from left to right. Inserted values are not scanned
// again, so a value that contains @OTHER@ stays literal.
std::string Substitute(const std::string &text, const std::map<std::string, std::string> &defines) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('@', at);
        if (open == std::string::npos)
            break;
        const std::size_t close = text.find('@', open + 1);
        if (close == std::string::npos)
            break;
        auto found = defines.find(text.substr(open + 1, close - open - 1));
        if (found == defines.end()) {
            // Not a placeholder (such as the "@" of "de_DE@1901"): keep it, and look for one
            // from the second "@" on.
            out.append(text, at, close - at);
            // The second "@" may open a real placeholder, so the search resumes on it and not
            // after it. In "de_DE@1901 @NAME@" the first pair encloses "1901 ", which is not
            // defined; the text up to index 11 is copied, and the "@" there then opens @NAME@.
            at = close;
            continue;
        }
        out.append(text, at, open - at);
        out += found->second;
        at = close + 1;
    }
    // Copies what is left once no complete pair of "@" remains, including a single unpaired one.
    out.append(text, at, std::string::npos);
    return out;
}

// The property file's text, or empty for none, and the name of the code.
void MakePropertyFile(const Options &options, const std::string &defaultName,
                      std::string &propertyFile, std::string &executable) {
    // The name of the code is settled in this order: --executable, then the name the property file
    // declares, then the output's name without its extension.
    executable = options.executable;
    if (!options.templateFile.empty()) {
        std::string text;
        if (!ReadFile(options.templateFile, text))
            Die("cannot read " + options.templateFile);
        // Parsing comes after the substitution, so a declared executable name may itself come from
        // a --define. With a template, --executable names only the copied code and does not alter
        // the property file.
        propertyFile = Substitute(text, options.defines);
        platform::PropertyDictionary info;
        const std::string *declared = nullptr;
        // A template may be a deliberately broken file; then the code keeps its default name.
        if (platform::ParsePropertyList(propertyFile, info) == platform::PropertyListStatus::Read)
            declared = info.GetString(platform::kBundleExecutableKey);
        if (executable.empty() && declared)
            executable = *declared;
    } else if (!options.noPropertyFile) {
        // This branch also runs when no description lines were given; the property file then
        // describes an empty dictionary, plus the executable name if --executable was used.
        mkbundle::BundleDescription description;
        for (const std::string &line : options.lines) {
            std::string error;
            if (!description.AddLine(line, error))
                Die(error);
        }
        // SetDefault leaves a value declared in the lines alone, while the copied file still takes
        // the name from --executable.
        if (!executable.empty())
            description.SetDefault(platform::kBundleExecutableKey, executable);
        else if (const std::string *declared =
                     description.TopString(platform::kBundleExecutableKey))
            executable = *declared;
        propertyFile = description.ToXml();
    }
    if (executable.empty())
        executable = defaultName;
    // Without a module the name is not used for any path, so it is not checked.
    if (options.module.empty())
        return;
    if (!platform::IsPlainFileName(executable))
        Die("the code's name \"" + executable + "\" is no plain file name");
}

// Whether a folder may be replaced: it looks like a bundle (it holds a Contents folder).
bool LooksLikeBundle(const fs::path &folder) {
    // The error_code overload makes a missing or unreadable folder answer false instead of
    // throwing.
    std::error_code ec;
    return fs::is_directory(folder / platform::kBundleContentsFolder, ec);
}

// Checks everything it can before touching the disk, builds the bundle in a staging folder, then
// swaps it in by renaming.
void WriteBundle(const Options &options) {
    const fs::path output = fs::path(options.output).lexically_normal();
    std::string name = output.filename().string();
    // An output with a trailing slash, such as "out/Lexhaus.bundle/", has an empty filename, so
    // the name is taken from the parent path.
    if (name.empty())
        name = output.parent_path().filename().string();
    // The last dot separates the extension: "A.b.plugin" gives the default code name "A.b". Names
    // such as ".bundle" and "Lexhaus." are refused because one side of the dot is empty.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        Die("the output needs the form <Name>.<ext>, not \"" + name + "\"");
    // The trailing slash must go, or the suffixes added below would name entries inside the target
    // instead of folders beside it.
    const fs::path target = output.filename().empty() ? output.parent_path() : output;

    std::string propertyFile, executable;
    MakePropertyFile(options, name.substr(0, dot), propertyFile, executable);

    std::error_code ec;
    if (fs::exists(target, ec)) {
        if (!options.force)
            Die(target.string() + " exists (--force replaces it)");
        // Even --force replaces only a folder that holds a Contents folder, so a mistyped output
        // path does not cost an unrelated folder.
        if (!LooksLikeBundle(target))
            Die(target.string() + " is not a bundle; it is left as it is");
    }
    // For process 4242, "Lexhaus.bundle" is staged as "Lexhaus.bundle.mkbundle-4242". Staging in
    // the same parent folder lets a plain rename put it in place, and the process number keeps
    // concurrent runs apart.
    const std::string suffix = ".mkbundle-" + std::to_string(getpid());
    const fs::path staging = target.string() + suffix;
    const fs::path retired = target.string() + suffix + "-old";
    // Clears leftovers under the same name. create_directories returns false for a folder that
    // already exists, which would be taken as a failure below.
    fs::remove_all(staging, ec);
    auto fail = [&](const std::string &message) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        Die(message);
    };

    const fs::path contents = staging / platform::kBundleContentsFolder;
    if (!fs::create_directories(contents, ec))
        fail("cannot make " + contents.string() + ": " + ec.message());
    if (!options.noPropertyFile) {
        const fs::path file = contents / platform::kBundlePropertyFile;
        std::ofstream out(file, std::ios::binary);
        out << propertyFile;
        // Closing before the test flushes the buffer, so a write error that shows only then, such
        // as a full disk, is still caught.
        out.close();
        if (!out)
            fail("cannot write " + file.string());
    }
    if (!options.module.empty()) {
        const fs::path code = contents / platform::kBundleCodeFolder;
        if (!fs::create_directories(code, ec))
            fail("cannot make " + code.string() + ": " + ec.message());
        const fs::path file = code / (executable + platform::kBundleCodeExtension);
        if (!fs::copy_file(options.module, file, ec))
            fail("cannot copy " + options.module + ": " + ec.message());
    }

    // A rename cannot replace a folder that has contents, so the old bundle is moved aside first
    // and kept until the new one is in place.
    if (fs::exists(target, ec)) {
        fs::rename(target, retired, ec);
        if (ec)
            fail("cannot move " + target.string() + " aside: " + ec.message());
    }
    fs::rename(staging, target, ec);
    if (ec) {
        std::error_code ignored;
        // Puts the old bundle back. If there was none, this rename fails harmlessly; its separate
        // error code keeps the first error intact for the message.
        fs::rename(retired, target, ignored);
        fail("cannot move the bundle to " + target.string() + ": " + ec.message());
    }
    // The new bundle is already in place, so a failure to delete the old one does not change the
    // exit status.
    fs::remove_all(retired, ec);
}

} // namespace

int main(int argc, char **argv) {
    WriteBundle(ParseArguments(argc, argv));
    return 0;
}
