#pragma once

#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pkg_core/async/timer.hpp"

// One snack bar: a text along the bottom of the window for a while.
struct SnackBar {
  std::string text;
  std::chrono::milliseconds duration{4000};
  // 0xAARRGGBB; absent: the toolkit's dark grey.
  std::optional<std::uint32_t> background{};
};

// One toast: a short notice in a rounded box at the top centre of the window.
struct Toast {
  std::string text;
  std::chrono::milliseconds duration{2000};
  // 0xAARRGGBB; absent: the overlay's black at 87 % opacity.
  std::optional<std::uint32_t> background{};
  double fontSize = 15;
  int radius = 10;
};

// The window's notices: snack bars along the bottom and toasts at the top, both shown over the
// page in the root overlay it is attached to. One of each at a time: a new one replaces the
// visible one. Durations run on the thread's scheduler, so tests drive them with a fake clock.
class VXScaffoldMessenger {
 public:
  // Red of the error notices.
  static constexpr std::uint32_t kErrorRed = 0xFFDC3545;
  static constexpr std::chrono::milliseconds kToastAppearance{250};

  ~VXScaffoldMessenger();

  void attach(Gtk::Overlay& host);
  void detach();

  void showSnackBar(const SnackBar& snackBar);
  void clearSnackBars();
  void showToast(const Toast& toast);
  void dismissToasts();

  // The visible snack bar's text, or nothing.
  std::optional<std::string> snackBarText() const;
  Gtk::Widget* snackBarWidget() { return snackBar_; }
  std::optional<std::string> toastText() const;
  Gtk::Widget* toastWidget() { return toast_; }

  // The toast's opacity and its drop below its place, t running 0..1 over the appearance.
  static double toastOpacity(double t);
  static double toastOffset(double t);

  // The messenger of the running root application, or nullptr before it exists.
  static VXScaffoldMessenger* current();

 private:
  void remove(Gtk::Widget*& widget, std::unique_ptr<vx::Timer>& timer);
  void passPointerAround(Gtk::Widget& notice);

  Gtk::Overlay* host_ = nullptr;
  Gtk::Widget* snackBar_ = nullptr;
  Gtk::Label* snackBarLabel_ = nullptr;
  std::unique_ptr<vx::Timer> snackBarTimer_;
  Gtk::Widget* toast_ = nullptr;
  Gtk::Label* toastLabel_ = nullptr;
  std::unique_ptr<vx::Timer> toastTimer_;
};
