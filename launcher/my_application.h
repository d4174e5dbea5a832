#pragma once

#include <gtk/gtk.h>

G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

// The program's application object: a non-unique GTK application.
MyApplication* my_application_new(void);
