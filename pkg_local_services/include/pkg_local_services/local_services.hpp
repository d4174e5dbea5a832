#pragma once

#include <vector>

#include "pkg_local_services/local_service.hpp"

// The start-up check of the tools an application needs.
namespace LocalServices {

// True when no listed service reports a missing tool. Otherwise throws one
// LocalServiceNotPresentException with the gathered hints, in list order, each distinct line
// once. Other errors of a check pass through and end the check.
bool require(const std::vector<LocalService>& services);

}  // namespace LocalServices
