/*
 * Hands out random UUIDs as lowercase text, through one factory per thread.
 */
#include "pkg_core/vx_uuid_factory.hpp"

#include <uuid/uuid.h>

VXUuidFactory& VXUuidFactory::instance() {
  thread_local VXUuidFactory factory;
  return factory;
}

std::string VXUuidFactory::newUuid() const {
  uuid_t id;
  uuid_generate_random(id);
  // 36 characters and the terminating null.
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}
