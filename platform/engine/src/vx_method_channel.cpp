/*
 * Carries method calls and their replies as JSON text over the byte channels of VxMessenger. A
 * call is written by encodeCall, checked and unpacked by the lambda that setMethodHandler
 * installs, and answered with a reply that encodeReply writes and decodeReply reads.
 * invokeMethodAsync hands the decoded reply to a callback. invokeMethod builds on it, runs the
 * GLib main loop until the reply is there and turns the two kinds without a result into a
 * PlatformException.
 */
#include "vxengine/vx_method_channel.hpp"

#include <glib.h>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace vx {

using nlohmann::json;

namespace {

Bytes toBytes(const json& value) {
  std::string text = value.dump();
  return Bytes(text.begin(), text.end());
}

// The last argument of json::parse turns its exceptions off, so bad JSON yields a discarded value,
// reported here as nullopt. The JSON text null is valid and still counts as a value.
std::optional<json> parse(const Bytes& bytes) {
  json value = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

MethodReply MethodReply::ofResult(json result) {
  MethodReply reply;
  reply.kind = Kind::Result;
  reply.result = std::move(result);
  return reply;
}

MethodReply MethodReply::ofError(std::string code, std::string message) {
  MethodReply reply;
  reply.kind = Kind::Error;
  reply.errorCode = std::move(code);
  reply.errorMessage = std::move(message);
  return reply;
}

// Relies on NotImplemented being the kind of a default-built reply.
MethodReply MethodReply::ofNotImplemented() { return MethodReply(); }

PlatformException::PlatformException(std::string code, const std::string& message)
    : std::runtime_error(message), code_(std::move(code)) {}

void MethodResult::success(const json& result) const {
  responder_.send(encodeReply(MethodReply::ofResult(result)));
}

void MethodResult::error(const std::string& code, const std::string& message) const {
  responder_.send(encodeReply(MethodReply::ofError(code, message)));
}

void MethodResult::notImplemented() const {
  responder_.send(encodeReply(MethodReply::ofNotImplemented()));
}

Bytes encodeCall(const std::string& method, const json& args) {
  // A list of pairs that each start with a string becomes a JSON object: method add with a=2 and
  // b=3 gives {"args":{"a":2,"b":3},"method":"add"}.
  return toBytes(json{{"method", method}, {"args", args}});
}

// Writes exactly one of the keys result, error and notImplemented; decodeReply tells the kinds
// apart by which key is present.
Bytes encodeReply(const MethodReply& reply) {
  switch (reply.kind) {
    case MethodReply::Kind::Result:
      return toBytes(json{{"result", reply.result}});
    case MethodReply::Kind::Error:
      return toBytes(json{{"error", {{"code", reply.errorCode}, {"message", reply.errorMessage}}}});
    case MethodReply::Kind::NotImplemented:
      break;
  }
  return toBytes(json{{"notImplemented", true}});
}

MethodReply decodeReply(const Bytes& bytes) {
  std::optional<json> value = parse(bytes);
  if (value && value->is_object()) {
    // Tested by presence and not by value, so a null result still counts as a success.
    if (value->contains("result")) return MethodReply::ofResult((*value)["result"]);
    if (value->contains("notImplemented")) return MethodReply::ofNotImplemented();
    auto error = value->find("error");
    if (error != value->end() && error->is_object()) {
      return MethodReply::ofError(error->value("code", ""), error->value("message", ""));
    }
  }
  return MethodReply::ofError(
      "bad_reply", "The reply is not a method reply: " + std::string(bytes.begin(), bytes.end()));
}

void setMethodHandler(VxMessenger& messenger, const std::string& channel, MethodHandler handler) {
  // An empty handler is passed on as an empty one: wrapped in the lambda below it would look set,
  // and the channel would stay registered.
  if (!handler) {
    messenger.setHandler(channel, {});
    return;
  }
  messenger.setHandler(channel,
                       [channel, handler = std::move(handler)](Bytes message, Responder responder) {
                         MethodResult result(responder);
                         std::optional<json> value = parse(message);
                         // The order matters: indexing by key needs an object, and reading the
                         // name further down needs a string.
                         if (!value || !value->is_object() || !value->contains("method") ||
                             !(*value)["method"].is_string()) {
                           result.error("bad_message", "Not a method call on channel " + channel);
                           return;
                         }
                         // A call without args reaches the handler with a null value.
                         MethodCall call{.method = (*value)["method"].get<std::string>(),
                                         .args = value->value("args", json())};
                         try {
                           handler(call, result);
                         } catch (const std::exception& e) {
                           // Has no effect if the handler answered before it threw, since the
                           // responder lets only the first reply through.
                           result.error("exception", e.what());
                         }
                       });
}

void invokeMethodAsync(VxMessenger& messenger, const std::string& channel,
                       const std::string& method, const json& args,
                       std::function<void(const MethodReply&)> onReply) {
  messenger.send(channel, encodeCall(method, args), [onReply = std::move(onReply)](Bytes reply) {
    // Without a callback the reply is dropped undecoded.
    if (onReply) onReply(decodeReply(reply));
  });
}

json invokeMethod(VxMessenger& messenger, const std::string& channel, const std::string& method,
                  const json& args) {
  // Shared with the callback, which a kept responder may hold after this function has returned. A
  // handler that answers at once fills it before the loop below, which then does not run.
  // Otherwise each blocking iteration may dispatch unrelated events, so callers must cope with
  // other code running during the wait.
  auto reply = std::make_shared<std::optional<MethodReply>>();
  invokeMethodAsync(messenger, channel, method, args,
                    [reply](const MethodReply& r) { *reply = r; });
  while (!reply->has_value()) g_main_context_iteration(nullptr, TRUE);
  const MethodReply& r = **reply;
  switch (r.kind) {
    case MethodReply::Kind::Result:
      return r.result;
    case MethodReply::Kind::Error:
      throw PlatformException(r.errorCode, r.errorMessage);
    case MethodReply::Kind::NotImplemented:
      break;
  }
  throw PlatformException("not_implemented",
                          "Method " + method + " is not implemented on channel " + channel);
}

}  // namespace vx
