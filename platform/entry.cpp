// entry.cpp — the process's main(): runs the registered main function with the command line.
// An error that escapes it ends the run with one line on stderr and status 1, never an abort.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/application.h"

namespace {
int fail(std::string message)
{
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "quenvale: %s\n", message.c_str());
    std::fflush(stderr);
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    const AppMain main_function = Application::registered_main();
    if (!main_function) return fail("no main function is registered");
    try {
        return main_function(args);
    } catch (const std::exception& error) {
        return fail(error.what());
    } catch (...) {
        return fail("an unknown error ended the run");
    }
}
