// application.h — process entry: the game registers its main function with a static object, and the
// platform's main() calls it with the command line, printing any escaping error and exiting 1.
#pragma once
#include <string>
#include <vector>

using AppMain = int (*)(const std::vector<std::string>& args);

class Application {
public:
    explicit Application(AppMain main_function);

    // The function registered last, or null when none is.
    static AppMain registered_main();
};
