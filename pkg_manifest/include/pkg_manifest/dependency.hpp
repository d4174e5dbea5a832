#pragma once

#include <string>
#include <variant>

#include "pkg_manifest/key_value.hpp"

// A package from a package server, with a version constraint.
struct HostedDependency : KeyValue<VersionConstraint> {
  explicit HostedDependency(std::string name) : KeyValue(std::move(name)) {}
  KeyValue<Uri> hosted{"hosted", true};
};

// A package supplied by an SDK.
struct SdkDependency : KeyValue<std::string> {
  explicit SdkDependency(std::string name) : KeyValue(std::move(name)) {}
};

// A package in a local folder.
struct PathDependency : KeyValue<Uri> {
  explicit PathDependency(std::string name) : KeyValue(std::move(name)) {}
};

// A package from a git repository, optionally at a ref and in a sub-folder.
struct GitDependency : KeyValue<Uri> {
  explicit GitDependency(std::string name) : KeyValue(std::move(name)) {}
  KeyValue<std::string> ref{"ref", true};
  KeyValue<std::string> path{"path", true};
};

using Dependency = std::variant<HostedDependency, SdkDependency, PathDependency, GitDependency>;

// Hosted packages first, then SDK, path and git packages, each by name.
std::string sortKey(const Dependency& dependency);
// The package name.
const std::string& nameOf(const Dependency& dependency);
