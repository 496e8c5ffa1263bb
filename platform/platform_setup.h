// platform_setup.h — brings up and tears down the display, image and font services for the run.
#pragma once

class PlatformSetup {
public:
    PlatformSetup();  // throws PlatformError when the display cannot be reached
    ~PlatformSetup();
    PlatformSetup(const PlatformSetup&) = delete;
    PlatformSetup& operator=(const PlatformSetup&) = delete;
};
