/*
 * Formats numbers through a default ostringstream, so floats print without trailing zeros, such as
 * 1.5 or 0.25.
 */
#include "shell/common/number_to_string.h"

#include <sstream>

std::string number_to_string(int value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string number_to_string(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}
