#pragma once

#include <string>

// The thread's source of random version-4 UUID texts (36 characters, lower-case, with hyphens).
class VXUuidFactory {
 public:
  static VXUuidFactory& instance();
  std::string newUuid() const;

 private:
  VXUuidFactory() = default;
};
