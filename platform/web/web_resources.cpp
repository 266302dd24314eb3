/*
 * Keeps one pointer to the adopted data file and answers lookups with views into it, found by
 * walking the generated table from its start.
 */
#include "platform/web/web_resources.h"

#include <emscripten.h>

#include "platform/resources.h"

namespace {

const std::uint8_t* g_data = nullptr;

}  // namespace

EMSCRIPTEN_KEEPALIVE int AdoptWebResources(std::uint8_t* data, std::uint32_t size) {
  // A refused block leaves g_data as it was.
  if (data == nullptr || size != kWebResourceBytes) return 0;
  g_data = data;
  return 1;
}

// Before the data file is handed over, no resource is there.
std::span<const std::uint8_t> FindDataResource(std::string_view name) {
  for (const WebResource* r = kWebResources; g_data != nullptr && r->Name != nullptr; ++r) {
    if (name == r->Name) return {g_data + r->Offset, r->Size};
  }
  throw ResourceNotFound(std::string(name));
}
