#pragma once

#include <exception>
#include <string>

// The readable text of a caught error, for the pickers' SEVERE records.
inline std::string pickerErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}
