#pragma once

// What every local service answers: whether its tool can be used. Throws
// LocalServiceNotPresentException with the install hint when the tool is missing.
class AbstractService {
 public:
  virtual ~AbstractService() = default;
  virtual bool isPresent() = 0;
};
