#pragma once
// The show's resources, embedded in the executable at build time and found by name.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct EmbeddedResource {
  const char* Name;  // UTF-8
  const unsigned char* Begin;
  const unsigned char* End;
};

// Generated table, closed by an entry whose Name is null.
extern const EmbeddedResource kEmbeddedResources[];

class ResourceNotFound : public std::runtime_error {
 public:
  explicit ResourceNotFound(const std::string& name) : std::runtime_error("Resource \"" + name + "\" not found") {}
};

// The bytes of a "DATA" resource; they live as long as the process. Throws ResourceNotFound.
std::span<const std::uint8_t> FindDataResource(std::string_view name);
