/*
 * Looks a resource up by exact name in a table ended by a null Name, throwing when absent.
 */
#include "platform/resources.h"

std::span<const std::uint8_t> FindDataResource(std::string_view name) {
  for (const EmbeddedResource* r = kEmbeddedResources; r->Name != nullptr; ++r) {
    if (name == r->Name) return {r->Begin, static_cast<std::size_t>(r->End - r->Begin)};
  }
  throw ResourceNotFound(std::string(name));
}
