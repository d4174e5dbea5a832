#pragma once

#include <gtkmm/widget.h>

#include <functional>
#include <string>

// Opens an address with the desktop's handler, over the window of `from`. Tests replace the
// opener to see what would be opened; a failure is logged, never thrown.
namespace VXLaunchUrl {

using Opener = std::function<void(const std::string&)>;

void launch(Gtk::Widget& from, const std::string& url);
// Replaces the opener for this thread; an empty one restores the desktop's.
void setOpenerForTesting(Opener opener);

}  // namespace VXLaunchUrl
