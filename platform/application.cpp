// application.cpp — keeps the main function that a static Application object registers.
#include "platform/application.h"

namespace {
// A function-local static, so registration works whatever order static objects are built in.
AppMain& registered()
{
    static AppMain main_function = nullptr;
    return main_function;
}
}  // namespace

Application::Application(AppMain main_function) { registered() = main_function; }

AppMain Application::registered_main() { return registered(); }
