#pragma once
// Icons of the backends that draw none themselves (the null backend, the page, whose icon is the
// site's): an icon is the name of a resource the program holds, found once and kept for the
// process, so that a missing one fails as it would where icons are shown.
#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/resources.h"

struct PlatformIcon {
  std::string Name;
};

// Null when the program holds no resource of that name.
inline IconHandle ResourceIcon(const char* name) {
  static auto* loaded = new std::map<std::string, PlatformIcon>;
  if (auto it = loaded->find(name); it != loaded->end()) return &it->second;
  try {
    FindDataResource(name);
  } catch (const ResourceNotFound&) {
    return nullptr;
  }
  return &loaded->emplace(name, PlatformIcon{name}).first->second;
}
