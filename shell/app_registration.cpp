// Registers the game's main function with the platform's process entry.
#include "platform/application.h"
#include "shell/app_main.h"

static Application quenvale_application(&app_main);
