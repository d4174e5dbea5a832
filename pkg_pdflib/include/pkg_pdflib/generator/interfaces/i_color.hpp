#pragma once

#include <string>

namespace pdflib::generator {

class ScriptController;

// A colour of a token: sets PDFlib's fill or stroke colour, or writes itself into an option list.
// The opacity is the caller's to apply (through a graphics state).
class IColor {
 public:
  virtual ~IColor() = default;
  virtual double alpha() const = 0;
  // fstype: "fill" or "stroke", handed to PDFlib unchanged.
  virtual void setColor(ScriptController& controller, const std::string& fstype) const = 0;
  virtual std::string toPdflibColor(ScriptController& controller) const = 0;
  virtual std::string toString() const = 0;
};

}  // namespace pdflib::generator
