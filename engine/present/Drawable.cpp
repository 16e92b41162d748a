/*
 * Keeps a registry of the existing drawables and lists those of one layer in drawing order. The
 * constructor enters a drawable and makes sure the renderer is installed; the destructor takes it
 * out.
 */
#include "engine/present/Drawable.h"

#include <algorithm>

#include "engine/present/InstanceList.h"
#include "engine/present/Renderer.h"

namespace eng {

namespace {
detail::InstanceList<Drawable>& AllDrawables() {
  // Never destroyed: components may outlive static teardown (the engine is torn down at exit).
  static auto* list = new detail::InstanceList<Drawable>();
  return *list;
}
}  // namespace

Drawable::Drawable() {
  slot_ = AllDrawables().Add(this, serial_);
  Renderer::EnsureInstalled();
}

Drawable::~Drawable() {
  // Removal may move another entry into the freed slot; that drawable must learn its new slot, or
  // its own removal would use a stale one.
  AllDrawables().Remove(slot_, [](Drawable* moved, size_t slot) { moved->slot_ = slot; });
}

std::vector<Drawable*> Drawable::SortedForDrawing(DrawLayer layer) {
  struct Key {
    int order;
    uint64_t serial;
    Drawable* drawable;
  };
  std::vector<Key> keys;
  keys.reserve(AllDrawables().Entries().size());
  for (const auto& entry : AllDrawables().Entries()) {
    Drawable* d = entry.item;
    if (!d->IsActiveAndEnabled() || d->Layer() != layer) continue;
    keys.push_back({d->DrawOrder(), entry.serial, d});
  }
  // Orders 5, 0, 0 with serials 1, 2, 3 come out as serials 2, 3, 1.
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return a.order != b.order ? a.order < b.order : a.serial < b.serial;
  });
  std::vector<Drawable*> out;
  out.reserve(keys.size());
  for (auto& k : keys) out.push_back(k.drawable);
  return out;
}

}  // namespace eng
