#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "feedback_overlay/feedback_controller.hpp"
#include "feedback_overlay/feedback_theme.hpp"
#include "feedback_overlay/feedback_widget.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"

struct BetterFeedbackOptions {
  ThemeMode themeMode = ThemeMode::system;
  std::shared_ptr<const FeedbackThemeData> lightTheme = std::make_shared<FeedbackThemeData>();
  std::shared_ptr<const FeedbackThemeData> darkTheme;  // may be absent
  FeedbackMode initialMode = FeedbackMode::draw;
  double screenshotPixelRatio = 3.0;
  FeedbackSheetBuilder sheetBuilder = simpleFeedbackBuilder;
  ScreenshotController::ErrorHandler reportError;
  // The locale of the overlay's texts; the operating system's by default.
  std::string locale = FeedbackLocalization::systemLocale();
};

// The outermost layer of the interface: wraps the application and owns the feedback controller
// for its whole life. Controls below it find the controller through `of`.
class BetterFeedback : public Gtk::Box {
 public:
  BetterFeedback(Gtk::Widget& wrappedApp, BetterFeedbackOptions options = {});
  ~BetterFeedback() override;

  // The controller of the nearest root above `place`; vx::StateError when there is none.
  static FeedbackController& of(const Gtk::Widget& place);

  void setThemeMode(ThemeMode mode);
  // Takes the mode of `model` now and at each of its changes, for the root's life.
  void followDarkMode(std::shared_ptr<VXDarkModeModel> model);
  const FeedbackThemeData& activeTheme() const;
  FeedbackController& controller() { return controller_; }
  FeedbackWidget& feedbackWidget() { return *widget_; }

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  VXContext overlayContext() const;

  BetterFeedbackOptions options_;
  FeedbackController controller_;
  FeedbackWidget* widget_ = nullptr;
  sigc::connection backKey_;
  std::shared_ptr<VXDarkModeModel> darkMode_;
  VXChangeNotifier::ListenerId darkModeListener_ = 0;
};
