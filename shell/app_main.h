// app_main.h — the program's main function: start-up, the title loop, the game loop and shutdown.
#pragma once
#include <string>
#include <vector>

int app_main(const std::vector<std::string>& args);

// Ends the process at once with status 0: the window's close button does not run the shutdown.
void on_window_close();

// "Quenvale - " followed by the music file's path.
std::string make_window_title(const std::string& path);
