/*
 * Routes byte messages to one handler per channel and lets at most one reply through for each
 * message. VxMessenger::send wraps the reply callback in a Responder, whose copies share one
 * State, and passes it to the handler, which may answer at once or keep a copy for later. Without
 * a handler the answer is notImplemented.
 */
#include "vxengine/vx_messenger.hpp"

#include <utility>

#include "vxengine/vx_method_channel.hpp"

namespace vx {

struct Responder::State {
  std::string channel;
  Reply reply;
  bool answered = false;

  // Runs when the last Responder copy goes, so a sender whose handler forgot to answer still hears
  // back.
  ~State() {
    if (!answered && reply) {
      reply(encodeReply(MethodReply::ofError(
          "no_reply", "The handler on channel " + channel + " gave no reply")));
    }
  }
};

Responder::Responder(std::string channel, Reply reply) : state_(std::make_shared<State>()) {
  state_->channel = std::move(channel);
  state_->reply = std::move(reply);
}

void Responder::send(const Bytes& reply) const {
  if (state_->answered) return;
  // Set before the callback runs, so a second send from inside it is ignored.
  state_->answered = true;
  if (state_->reply) state_->reply(Bytes(reply));
}

bool Responder::answered() const { return state_->answered; }

}  // namespace vx

void VxMessenger::setHandler(const std::string& channel, Handler handler) {
  // An empty handler unregisters the channel.
  if (handler)
    handlers_[channel] = std::make_shared<Handler>(std::move(handler));
  else
    handlers_.erase(channel);
}

bool VxMessenger::hasHandler(const std::string& channel) const {
  return handlers_.contains(channel);
}

void VxMessenger::send(const std::string& channel, const vx::Bytes& message,
                       ReplyCallback onReply) {
  vx::Responder responder(channel, std::move(onReply));
  auto found = handlers_.find(channel);
  if (found == handlers_.end()) {
    responder.send(vx::encodeReply(vx::MethodReply::ofNotImplemented()));
    return;
  }
  // Held by a local copy: the handler may replace itself while it runs.
  std::shared_ptr<Handler> handler = found->second;
  (*handler)(vx::Bytes(message), responder);
}
