#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <functional>
#include <string>

#include "feedback_overlay/feedback_sheet_geometry.hpp"
#include "pkg_state_management/vx_context.hpp"

// The sheet's content: the prompt, a two-line description field and the submit control.
class StringFeedback : public Gtk::Box {
 public:
  using Submit = std::function<void(const std::string&)>;

  StringFeedback(const VXContext& context, Submit submit);

  std::string text() const;
  Gtk::TextView& field() { return *field_; }
  Gtk::Button& submitButton() { return *submit_; }
  Gtk::Label& prompt() { return *prompt_; }

 private:
  Submit onSubmit_;
  Gtk::Label* prompt_;
  Gtk::TextView* field_;
  Gtk::Button* submit_;
};

// Builds the sheet's content; `simpleFeedbackBuilder` is the default and only one here.
using FeedbackSheetBuilder = std::function<Gtk::Widget*(const VXContext&, StringFeedback::Submit)>;
Gtk::Widget* simpleFeedbackBuilder(const VXContext& context, StringFeedback::Submit submit);

// The draggable panel under the picture. Dragging it changes its extent (a share of the
// available height); on release it snaps to collapsed or full. The extent lives with the overlay,
// which lays the panel out and paints its card and drag handle.
class FeedbackBottomSheet : public Gtk::EventBox {
 public:
  using ExtentChanged = std::function<void(double extent)>;

  FeedbackBottomSheet(const VXContext& context, const FeedbackSheetBuilder& builder,
                      StringFeedback::Submit submit, FeedbackSheetGeometry geometry,
                      std::function<double()> extent, ExtentChanged extentChanged);

  ~FeedbackBottomSheet() override;

  // How long the panel takes to settle at its snapped size after a release.
  static constexpr double kSnapMs = 250;

  Gtk::Widget& content() { return *content_; }
  // Moves the panel to `extent` over kSnapMs; a new drag stops the move where it is.
  void snapTo(double extent);

 private:
  void stopSnapping();

  FeedbackSheetGeometry geometry_;
  std::function<double()> extent_;
  ExtentChanged extentChanged_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  double dragStartExtent_ = 0;
  Gtk::Widget* content_ = nullptr;
  guint snapTick_ = 0;
  gint64 snapStart_ = 0;
  double snapFrom_ = 0;
  double snapTarget_ = 0;
};
