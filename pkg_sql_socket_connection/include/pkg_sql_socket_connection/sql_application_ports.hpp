#pragma once

#include <string>

// The local ports on which the SQL socket server listens, one per application that uses it.
enum class SqlApplicationPorts { example };

inline int portOf(SqlApplicationPorts application) {
  switch (application) {
    case SqlApplicationPorts::example:
      return 10980;
  }
  return 10980;
}

// "SqlApplicationPorts." followed by the member's name.
inline std::string toString(SqlApplicationPorts application) {
  switch (application) {
    case SqlApplicationPorts::example:
      return "SqlApplicationPorts.example";
  }
  return "SqlApplicationPorts.example";
}
