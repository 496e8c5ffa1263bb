// number_to_string.h — numbers as text, in the standard stream's default format.
#pragma once
#include <string>

std::string number_to_string(int value);
std::string number_to_string(float value);  // six significant digits, %g style
