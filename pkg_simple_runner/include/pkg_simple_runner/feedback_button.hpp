#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

#include "feedback_overlay/user_feedback.hpp"
#include "pkg_core/async/future.hpp"
#include "pkg_core/vx_build_version.hpp"
#include "pkg_simple_runner/mail_message.hpp"
#include "pkg_simple_runner/smtp_mailer.hpp"
#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_icon_button.hpp"

// The footer's feedback button: opens the feedback overlay and mails what the user submits,
// with the annotated screenshot, to the provided FeedbackData's addresses.
class FeedbackButton : public Gtk::Box {
 public:
  explicit FeedbackButton(const VXContext& context);

  Gtk::Button& button() { return icon_->button(); }

  // The feedback mail of one submission.
  static MailMessage feedbackMessage(const VXContext& context, const UserFeedback& feedback);

  // Sends on a thread of its own and completes on the calling (UI) thread: true when the mail
  // went out. `show` then gets the thanks or the error's text.
  static vx::Future<bool> sendAsync(MailServer server, MailMessage message,
                                    std::function<void(const std::string&)> show);

 private:
  void _ON_Feedback();

  VXContext context_;
  VXIconButton* icon_ = nullptr;
};
