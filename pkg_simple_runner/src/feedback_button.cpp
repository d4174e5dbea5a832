#include "pkg_simple_runner/feedback_button.hpp"

#include <glib.h>

#include <memory>
#include <thread>

#include "feedback_overlay/better_feedback.hpp"
#include "pkg_core/platform_util.hpp"
#include "pkg_simple_runner/feedback_data.hpp"
#include "pkg_simple_runner/report_mail.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_tooltip.hpp"

namespace {

void debugPrint(const std::string& line) { g_debug("%s", line.c_str()); }

// One send's result on its way back to the UI thread.
struct SendResult {
  vx::Completer<bool> done;
  std::function<void(const std::string&)> show;
  std::string text;
  bool sent = false;
};

gboolean deliver(gpointer data) {
  std::unique_ptr<SendResult> result(static_cast<SendResult*>(data));
  if (result->show) result->show(result->text);
  result->done.complete(result->sent);
  return G_SOURCE_REMOVE;
}

// The outcome as the window's snack bar, replacing the visible one.
void showFeedbackResult(const std::string& text) {
  if (VXScaffoldMessenger* messenger = VXScaffoldMessenger::current()) {
    messenger->clearSnackBars();
    messenger->showSnackBar({.text = text, .duration = std::chrono::seconds(15)});
  }
}

}  // namespace

FeedbackButton::FeedbackButton(const VXContext& context) : context_(context) {
  icon_ = Gtk::manage(new VXIconButton(
      context, {.action = [this] { _ON_Feedback(); }, .icon = VXIcons::bugReport}));
  icon_->button().set_name("feedback_button");
  pack_start(*Gtk::manage(new VXTooltip([] { return std::string("Feedback"); }, *icon_)),
             Gtk::PACK_SHRINK);
  show_all();
}

MailMessage FeedbackButton::feedbackMessage(const VXContext& context,
                                            const UserFeedback& feedback) {
  const auto data = VXProvider::of<FeedbackData>(context);
  const auto build = VXProvider::maybeOf<VXBuildVersion>(context);
  const VXBuildVersion version = build ? *build : VXBuildVersion{};
  const ReportMailAddresses addresses = reportMailAddresses(*data);
  return feedbackMail(version, addresses,
                      logHeader(version, PlatformUtil::username(), localHostName()), feedback.text,
                      feedback.screenshot);
}

vx::Future<bool> FeedbackButton::sendAsync(MailServer server, MailMessage message,
                                           std::function<void(const std::string&)> show) {
  auto* result = new SendResult{{}, std::move(show), {}, false};
  vx::Future<bool> future = result->done.future();
  // The user goes on working while the mail is on its way.
  std::thread([result, server = std::move(server), message = std::move(message)] {
    result->text = sendFeedbackMail(SmtpMailer(server), message, &debugPrint);
    result->sent = result->text == kFeedbackThanks;
    // Queued, never run here: the default context may be free for this thread to take. At the
    // default priority: the user waits for the answer, whatever the display draws meanwhile.
    g_idle_add_full(G_PRIORITY_DEFAULT, &deliver, result, nullptr);
  }).detach();
  return future;
}

void FeedbackButton::_ON_Feedback() {
  const VXContext context = context_;
  // Found before the overlay opens, as a misplaced button is a programming error.
  VXProvider::of<FeedbackData>(context);
  BetterFeedback::of(*this).show([context](const UserFeedback& feedback) {
    MailMessage message = feedbackMessage(context, feedback);
    return sendAsync(MailServer::fromEnvironment(), std::move(message),
                     [](const std::string& text) { showFeedbackResult(text); });
  });
}
