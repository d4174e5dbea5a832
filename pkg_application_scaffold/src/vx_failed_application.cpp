/*
 * Builds the screen for a failed start: a title bar above a centred red panel that holds the
 * message. The message arrives as plain text, is turned into link markup and can be selected for
 * copying. A clicked link goes to the launcher passed in, if there is one.
 */
#include "pkg_application_scaffold/vx_failed_application.hpp"

#include <gtkmm/cssprovider.h>

#include "link_markup.hpp"
#include "pkg_application_scaffold/vx_app_bar.hpp"

namespace {

// Its own look: none of the real application's themes is loaded when start-up failed.
constexpr const char* kCss = R"(
.vx-failed-panel label { color: #FFFFFF; }
.vx-failed-panel label link, .vx-failed-panel label link:visited { color: #FFEB3B; }
)";

// A provider added to a style context affects that widget alone, not its children. The label
// therefore needs it as well as the panel, or the colour rules for the text would not reach it.
void style(Gtk::Widget& widget, const Glib::RefPtr<Gtk::CssProvider>& css, const char* cssClass) {
  widget.get_style_context()->add_class(cssClass);
  widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

VXFailedApplication::VXFailedApplication(std::string title, std::string message,
                                         LaunchUrl launchUrl)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      title_(std::move(title)),
      bar_(Gtk::ORIENTATION_HORIZONTAL),
      titleLabel_(title_),
      panel_(Gtk::ORIENTATION_VERTICAL),
      launchUrl_(std::move(launchUrl)) {
  auto css = Gtk::CssProvider::create();
  css->load_from_data(kCss);
  bar_.set_size_request(-1, VXAppBar::kPreferredHeight);
  titleLabel_.set_halign(Gtk::ALIGN_START);
  titleLabel_.set_margin_start(16);
  bar_.pack_start(titleLabel_, Gtk::PACK_SHRINK);
  pack_start(bar_, Gtk::PACK_SHRINK);

  // linkMarkup escapes the plain text, so a "<" or "&" in the message does not break the markup.
  message_.set_markup(linkMarkup(message));
  message_.set_selectable(true);
  message_.set_line_wrap(true);
  style(message_, css, "vx-failed-message");
  // The false at the end connects this handler ahead of GTK's own. Returning true stops the signal
  // there, so the address is not opened a second time; without a launcher, false leaves the link
  // to GTK.
  message_.signal_activate_link().connect(
      [this](const Glib::ustring& uri) {
        if (!launchUrl_) return false;
        launchUrl_(uri);
        return true;
      },
      false);
  // Focus would select the whole message; the user selects what to copy.
  message_.signal_grab_focus().connect([this] { message_.select_region(0, 0); }, true);
  style(panel_, css, "vx-failed-panel");
  // A plain box paints no background of its own.
  panel_.signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        cr->set_source_rgb(0xF4 / 255.0, 0x43 / 255.0, 0x36 / 255.0);
        // The context's origin is the panel's own corner, so the rectangle starts at 0, 0 wherever
        // the panel is placed.
        cr->rectangle(0, 0, panel_.get_allocated_width(), panel_.get_allocated_height());
        cr->fill();
        // False lets drawing go on, so the label is painted over the red.
        return false;
      },
      false);
  message_.set_margin_start(16);
  message_.set_margin_end(16);
  message_.set_margin_top(16);
  message_.set_margin_bottom(16);
  panel_.pack_start(message_, Gtk::PACK_SHRINK);
  panel_.set_halign(Gtk::ALIGN_CENTER);
  panel_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(panel_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}
