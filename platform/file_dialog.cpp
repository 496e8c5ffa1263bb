// file_dialog.cpp — the desktop's own open-file dialog through GTK 3's native file chooser
// (a portal dialog where the desktop offers one, GTK's own otherwise).
#include "platform/file_dialog.h"

#include <gtk/gtk.h>

#include "platform/platform_error.h"

namespace {
// Hands every queued GTK event to GTK, so that a closed dialog is really off the screen.
void settle_gtk() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool gtk_ready() {
    static const bool ready = [] {
        // GTK would otherwise switch the C locale to the user's, and with it how numbers are
        // printed and read everywhere in the process.
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return ready;
}
}  // namespace

std::string show_open_file_dialog(const std::string& title) {
    if (!gtk_ready())
        throw PlatformError("cannot show the open-file dialog: GTK cannot open the display");

    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                               "_Open", "_Cancel");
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
