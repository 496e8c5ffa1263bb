// file_dialog.cpp — the desktop's own open-file dialog through GTK 3's native file chooser
// (a portal dialog where the desktop offers one, GTK's own otherwise).
#include "platform/file_dialog.h"

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/platform_error.h"

namespace {
// Whether a session bus is there to be reached: named in the environment, or at its usual place.
bool session_bus_found()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

// Hands every queued GTK event to GTK, so that a closed dialog is really off the screen.
void settle_gtk()
{
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool gtk_ready()
{
    static const bool ready = [] {
        // GTK would otherwise switch the C locale to the user's, and with it how numbers are
        // printed and read everywhere in the process.
        gtk_disable_setlocale();
        // The file chooser stores its settings through dconf, which without a session bus fails at
        // every change and says so on the terminal. With no bus nothing could be kept anyway, so
        // the settings live in memory for the run; a backend the user chose stays.
        if (!session_bus_found()) g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return ready;
}
}  // namespace

std::string show_open_file_dialog(const std::string& title)
{
    if (!gtk_ready()) throw PlatformError("cannot show the open-file dialog: GTK cannot open the display");

    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_select_multiple(chooser, FALSE);

    std::string path;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            path = name;
            g_free(name);
        }
    }
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog));
    g_object_unref(dialog);
    settle_gtk();
    return path;
}
