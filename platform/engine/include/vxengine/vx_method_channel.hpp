#pragma once

// The JSON method layer over the messenger: {"method","args"} calls and their three reply forms
// (see vx_messenger.hpp).

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "vxengine/vx_messenger.hpp"

namespace vx {

struct MethodCall {
  std::string method;
  nlohmann::json args;  // null when the call carried none
};

// One reply as the caller sees it.
struct VX_EXPORT MethodReply {
  enum class Kind { Result, Error, NotImplemented };
  Kind kind = Kind::NotImplemented;
  nlohmann::json result;     // Kind::Result
  std::string errorCode;     // Kind::Error
  std::string errorMessage;  // Kind::Error

  static MethodReply ofResult(nlohmann::json result);
  static MethodReply ofError(std::string code, std::string message);
  static MethodReply ofNotImplemented();
};

// A failed call: the handler answered an error or did not implement the method.
class VX_EXPORT PlatformException : public std::runtime_error {
 public:
  PlatformException(std::string code, const std::string& message);
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// The handler's side of one call: answer with exactly one of these.
class VX_EXPORT MethodResult {
 public:
  explicit MethodResult(Responder responder) : responder_(std::move(responder)) {}
  void success(const nlohmann::json& result = nullptr) const;
  void error(const std::string& code, const std::string& message) const;
  void notImplemented() const;

 private:
  Responder responder_;
};

using MethodHandler = std::function<void(const MethodCall& call, MethodResult result)>;

VX_EXPORT Bytes encodeCall(const std::string& method, const nlohmann::json& args);
VX_EXPORT Bytes encodeReply(const MethodReply& reply);
// A reply that is no JSON object of the three forms decodes as an error with code "bad_reply".
VX_EXPORT MethodReply decodeReply(const Bytes& reply);

// Serves JSON method calls on `channel`. A message that is not a call is answered with the error
// "bad_message"; an exception thrown by the handler is answered with the error "exception" and
// its text.
VX_EXPORT void setMethodHandler(VxMessenger& messenger, const std::string& channel,
                                MethodHandler handler);

// Calls `method` on `channel`; `onReply` receives the decoded reply.
VX_EXPORT void invokeMethodAsync(VxMessenger& messenger, const std::string& channel,
                                 const std::string& method, const nlohmann::json& args,
                                 std::function<void(const MethodReply&)> onReply);

// Calls `method` and waits for the reply, running the thread's default main context meanwhile
// (a dialog answers only when the user closes it). Returns the result; throws PlatformException
// for an error (its code) or for a method not implemented (code "not_implemented").
VX_EXPORT nlohmann::json invokeMethod(VxMessenger& messenger, const std::string& channel,
                                      const std::string& method,
                                      const nlohmann::json& args = nullptr);

}  // namespace vx
