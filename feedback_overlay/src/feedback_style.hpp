#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/widget.h>

#include <cstdio>
#include <string>

#include "feedback_overlay/feedback_theme_data.hpp"

// A colour 0xAARRGGBB as CSS.
inline std::string feedbackCssColor(FeedbackColor c) {
  char text[48];
  std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.3f)", (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF,
                ((c >> 24) & 0xFF) / 255.0);
  return text;
}

// Styles one widget of the overlay above the application's theme sheet.
inline void styleFeedbackWidget(Gtk::Widget& widget, const std::string& css) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}
