// platform_error.h — the one exception the platform layer raises: a message naming what failed and why.
#pragma once
#include <stdexcept>
#include <string>

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& what) : std::runtime_error(what) {}
};
