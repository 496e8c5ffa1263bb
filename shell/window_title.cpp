/*
 * Builds the window title by putting "Quenvale - " in front of the given path.
 */
#include "shell/app_main.h"

std::string make_window_title(const std::string& path) { return "Quenvale - " + path; }
