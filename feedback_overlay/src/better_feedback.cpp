/*
 * Joins the feedback widget to its controller, theme, language and the key presses of its window.
 * A change in the controller sets the widget's visibility, while a change of theme mode builds a
 * new context and hands it to the widget. The window's key handler is connected anew whenever the
 * widget hierarchy changes.
 */
#include "feedback_overlay/better_feedback.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/window.h>

#include "pkg_core/vx_exception.hpp"

BetterFeedback::BetterFeedback(Gtk::Widget& wrappedApp, BetterFeedbackOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  widget_ = Gtk::manage(new FeedbackWidget(overlayContext(), controller_, wrappedApp,
                                           {options_.initialMode, options_.screenshotPixelRatio,
                                            options_.sheetBuilder, options_.reportError}));
  pack_start(*widget_, Gtk::PACK_EXPAND_WIDGET);
  // The widget dies with this root, and with it the only listener.
  controller_.addListener([this] { widget_->setVisible(controller_.visible()); });
  show_all();
}

BetterFeedback::~BetterFeedback() {
  backKey_.disconnect();
  // The model is shared and can outlive this root, and its listener captures this.
  if (darkMode_) darkMode_->removeListener(darkModeListener_);
}

void BetterFeedback::followDarkMode(std::shared_ptr<VXDarkModeModel> model) {
  // The listener id belongs to the old model, so it is given back before the model is replaced. A
  // null model ends the following and leaves the last mode in place.
  if (darkMode_) darkMode_->removeListener(darkModeListener_);
  darkMode_ = std::move(model);
  if (!darkMode_) return;
  setThemeMode(darkMode_->mode());
  darkModeListener_ = darkMode_->addListener([this] { setThemeMode(darkMode_->mode()); });
}

FeedbackController& BetterFeedback::of(const Gtk::Widget& place) {
  // The walk starts at the place itself and takes the nearest root, so a BetterFeedback passed in
  // yields its own controller.
  for (const Gtk::Widget* w = &place; w != nullptr; w = w->get_parent()) {
    if (auto* root = dynamic_cast<const BetterFeedback*>(w)) {
      return const_cast<BetterFeedback*>(root)->controller_;
    }
  }
  throw vx::StateError(
      "BetterFeedback.of() called with a context that does not contain a BetterFeedback.");
}

const FeedbackThemeData& BetterFeedback::activeTheme() const {
  return FeedbackApp::activeTheme(options_.themeMode, *options_.lightTheme,
                                  options_.darkTheme.get(), FeedbackApp::platformIsDark());
}

VXContext BetterFeedback::overlayContext() const {
  // The record outlives the context: both themes are held by the options.
  const FeedbackThemeData& theme = activeTheme();
  // Comparing addresses tells which shared pointer owns the active theme. Without a dark theme
  // get() is null, which no reference matches, so the light one is held.
  std::shared_ptr<const FeedbackThemeData> held =
      &theme == options_.darkTheme.get() ? options_.darkTheme : options_.lightTheme;
  return FeedbackLocalization::provide(FeedbackTheme::provide(VXContext(), held), options_.locale);
}

void BetterFeedback::setThemeMode(ThemeMode mode) {
  options_.themeMode = mode;
  widget_->setContext(overlayContext());
}

void BetterFeedback::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  // The connection to the previous window goes first, even when there is no new window to connect
  // to.
  backKey_.disconnect();
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window == nullptr) return;
  // The desktop's back request: Escape or the Back key, offered to the interceptor first.
  backKey_ = window->signal_key_press_event().connect(
      [](GdkEventKey* event) {
        if (event->keyval != GDK_KEY_Escape && event->keyval != GDK_KEY_Back) return false;
        // True stops the key press here; false lets it go on to the window's own handling.
        return BackButtonInterceptor::instance().didPopRoute();
      },
      false);
}
