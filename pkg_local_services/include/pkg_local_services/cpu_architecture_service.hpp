#pragma once

#include <string>

#include "pkg_local_services/per_thread_instance.hpp"
#include "pkg_local_services/tool_service.hpp"

enum class CpuArchitecture { tbd, unknown, x86_64, arm64 };

// "CpuArchitecture." followed by the member's name.
std::string toString(CpuArchitecture architecture);

// The processor architecture, asked of `uname -m` once per process.
class CpuArchitectureService : public ToolService,
                               public PerThreadInstance<CpuArchitectureService> {
 public:
  CpuArchitectureService();

  // The cached or freshly probed architecture. Throws LocalServiceNotPresentException when the
  // service was not checked or uname is not available.
  CpuArchitecture getCpuArchitecture();

 private:
  CpuArchitecture architecture_ = CpuArchitecture::tbd;
};
