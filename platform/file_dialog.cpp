// file_dialog.cpp — the desktop's own open-file dialog through GTK 3's native file chooser
// (a portal dialog where the desktop offers one, GTK's own otherwise). GTK is opened only when the
// dialog is wanted: linked in, its libraries would cost every launch with a song named up front.
#include "platform/file_dialog.h"

#include <dlfcn.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/library_symbol.h"
#include "platform/platform_error.h"

namespace {
// The functions the dialog calls, from the GTK the game was built against.
struct GtkLibrary {
    decltype(&::gtk_disable_setlocale) gtk_disable_setlocale;
    decltype(&::gtk_init_check) gtk_init_check;
    decltype(&::gtk_events_pending) gtk_events_pending;
    decltype(&::gtk_main_iteration_do) gtk_main_iteration_do;
    decltype(&::gtk_file_chooser_native_new) gtk_file_chooser_native_new;
    decltype(&::gtk_file_chooser_set_local_only) gtk_file_chooser_set_local_only;
    decltype(&::gtk_file_chooser_set_select_multiple) gtk_file_chooser_set_select_multiple;
    decltype(&::gtk_file_chooser_get_filename) gtk_file_chooser_get_filename;
    decltype(&::gtk_native_dialog_run) gtk_native_dialog_run;
    decltype(&::gtk_native_dialog_destroy) gtk_native_dialog_destroy;
    decltype(&::g_setenv) g_setenv;
    decltype(&::g_free) g_free;
    decltype(&::g_object_unref) g_object_unref;
    decltype(&::g_log_set_default_handler) g_log_set_default_handler;
};

OpenedLibrary<GtkLibrary> open_gtk()
{
    OpenedLibrary<GtkLibrary> opened;
    const std::string name = "libgtk-" + std::to_string(GTK_MAJOR_VERSION) + ".so.0";
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        opened.failure = "GTK 3 cannot be loaded (" + library_load_failure(name) + ")";
        return opened;
    }
    GtkLibrary& functions = opened.functions;
    bool complete = true;
    // GLib's functions are found too, through GTK's own needs.
    const auto find = [&](const char* symbol, auto& into) {
        if (!take_symbol(handle, symbol, into) && complete) {
            complete = false;
            opened.failure = "GTK 3 cannot be used (" + name + " lacks " + symbol + ")";
        }
    };
    find("gtk_disable_setlocale", functions.gtk_disable_setlocale);
    find("gtk_init_check", functions.gtk_init_check);
    find("gtk_events_pending", functions.gtk_events_pending);
    find("gtk_main_iteration_do", functions.gtk_main_iteration_do);
    find("gtk_file_chooser_native_new", functions.gtk_file_chooser_native_new);
    find("gtk_file_chooser_set_local_only", functions.gtk_file_chooser_set_local_only);
    find("gtk_file_chooser_set_select_multiple", functions.gtk_file_chooser_set_select_multiple);
    find("gtk_file_chooser_get_filename", functions.gtk_file_chooser_get_filename);
    find("gtk_native_dialog_run", functions.gtk_native_dialog_run);
    find("gtk_native_dialog_destroy", functions.gtk_native_dialog_destroy);
    find("g_setenv", functions.g_setenv);
    find("g_free", functions.g_free);
    find("g_object_unref", functions.g_object_unref);
    find("g_log_set_default_handler", functions.g_log_set_default_handler);
    opened.complete = complete;
    return opened;
}

// Opened once, on the first dialog, and kept for the run; null when GTK cannot be loaded, with why
// in reason.
const GtkLibrary* gtk_library(std::string& reason)
{
    static const OpenedLibrary<GtkLibrary> opened = open_gtk();
    return opened.get(reason);
}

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
void settle_gtk(const GtkLibrary& gtk)
{
    while (gtk.gtk_events_pending()) gtk.gtk_main_iteration_do(FALSE);
}

// GTK's diagnostics are for GTK's developers. Its file chooser raises one whenever a typed path is
// taken with Enter (the key reaches a widget that accepting has already taken down); the player
// should see only the game's own line.
void drop_gtk_message(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

bool gtk_ready(const GtkLibrary& gtk)
{
    static const bool ready = [&gtk] {
        gtk.g_log_set_default_handler(&drop_gtk_message, nullptr);
        // GTK would otherwise switch the C locale to the user's, and with it how numbers are
        // printed and read everywhere in the process.
        gtk.gtk_disable_setlocale();
        // The file chooser stores its settings through dconf, which without a session bus fails at
        // every change and says so on the terminal. With no bus nothing could be kept anyway, so
        // the settings live in memory for the run; a backend the user chose stays.
        if (!session_bus_found()) gtk.g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
        return gtk.gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return ready;
}
}  // namespace

std::string show_open_file_dialog(const std::string& title)
{
    std::string unavailable;
    const GtkLibrary* library = gtk_library(unavailable);
    if (!library) throw PlatformError("cannot show the open-file dialog: " + unavailable);
    const GtkLibrary& gtk = *library;
    if (!gtk_ready(gtk)) throw PlatformError("cannot show the open-file dialog: GTK cannot open the display");

    GtkFileChooserNative* dialog =
        gtk.gtk_file_chooser_native_new(title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    // The native chooser is a GtkFileChooser and a GtkNativeDialog by its type; GTK's checked
    // casts would need its type functions as well.
    GtkFileChooser* chooser = reinterpret_cast<GtkFileChooser*>(dialog);
    GtkNativeDialog* native = reinterpret_cast<GtkNativeDialog*>(dialog);
    gtk.gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk.gtk_file_chooser_set_select_multiple(chooser, FALSE);

    std::string path;
    if (gtk.gtk_native_dialog_run(native) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk.gtk_file_chooser_get_filename(chooser)) {
            path = name;
            gtk.g_free(name);
        }
    }
    gtk.gtk_native_dialog_destroy(native);
    gtk.g_object_unref(dialog);
    settle_gtk(gtk);
    return path;
}
