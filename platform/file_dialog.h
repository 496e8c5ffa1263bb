// file_dialog.h — the desktop's own open-file dialog.
#pragma once
#include <string>

// Asks for one existing file; returns its path, or an empty string when cancelled.
// Shown and fully gone before this returns; the working directory is left unchanged.
std::string show_open_file_dialog(const std::string& title);
