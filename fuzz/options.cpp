// The command line: the input is the arguments, separated by newlines.
// Seeds: tests/fixtures/options/*
#include "engine/options.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    // Stands in for argv[0], so the input's lines start at argv[1].
    std::vector<std::string> args{"nimbo-quiz"};
    for (std::string line; std::getline(in, line);)
        args.push_back(line);
    // Filled only when args is complete: a growing vector moves its strings, which could leave
    // earlier pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    try {
        // An exception other than OptionError escapes and counts as a crash.
        engine::parseOptions(int(argv.size()), argv.data());
    } catch (const engine::OptionError&) {
    }
    return 0;
}
