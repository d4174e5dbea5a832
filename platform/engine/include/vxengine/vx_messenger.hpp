#pragma once

// The messenger: named channels carrying copied messages between the application code and the
// plug-ins, all on the GTK main thread. A message and a reply are byte buffers holding JSON:
//   call:   {"method": "<name>", "args": <any JSON value>}
//   reply:  {"result": <any JSON value>}
//        or {"error": {"code": "<text>", "message": "<text>"}}
//        or {"notImplemented": true}
// Every message is copied on its way: the sender and the receiver never share a buffer.
//
// One handler per channel. A message on a channel without a handler is answered with
// {"notImplemented": true}. A handler answers through its Responder, at once or later; a responder
// whose last copy goes without an answer replies an error with code "no_reply", so a caller never
// waits forever.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vxengine/vx_export.h"
#include "vxengine/vx_plugin_registry.h"

namespace vx {

using Bytes = std::vector<std::uint8_t>;

// Answers one message once; later answers are ignored. Copyable; the copies share the answer.
class VX_EXPORT Responder {
 public:
  using Reply = std::function<void(Bytes)>;
  Responder(std::string channel, Reply reply);

  void send(const Bytes& reply) const;
  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vx

struct VX_EXPORT VxMessenger {
  using ReplyCallback = std::function<void(vx::Bytes reply)>;
  using Handler = std::function<void(vx::Bytes message, vx::Responder responder)>;

  // Sets (or, with an empty handler, removes) the handler of `channel`.
  void setHandler(const std::string& channel, Handler handler);
  bool hasHandler(const std::string& channel) const;

  // Hands a copy of `message` to the channel's handler; `onReply` (may be empty) gets a copy of
  // the answer, possibly before send returns.
  void send(const std::string& channel, const vx::Bytes& message, ReplyCallback onReply = {});

 private:
  std::map<std::string, std::shared_ptr<Handler>> handlers_;
};
