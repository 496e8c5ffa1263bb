// data_path.h — where the game's images and high-score file live, relative to the working directory.
#pragma once
#include <string>

extern const std::string data_directory;  // "./data/"

// data_directory followed by name, joined as they are.
std::string data_path(const char* name);
std::string data_path(const std::string& name);
