/*
 * Joins names to the fixed ./data/ directory with no separator added.
 */
#include "shell/common/data_path.h"

const std::string data_directory = "./data/";

std::string data_path(const char* name) { return data_directory + name; }

std::string data_path(const std::string& name) { return data_directory + name; }
