/*
 * Builds typed reads and writes on top of the virtual get() and set(), and implements a store kept
 * in a map.
 */
#include "engine/settings_store.h"

namespace engine {

std::int32_t SettingsStore::getInt(const std::string& key, std::int32_t fallback) const {
  auto v = get(key);
  // get_if yields null when the key holds text, so a value of the other kind ends in the fallback
  // just like an absent key.
  if (v)
    if (auto* i = std::get_if<std::int32_t>(&*v)) return *i;
  return fallback;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
  auto v = get(key);
  if (v)
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
  return fallback;
}

void SettingsStore::setInt(const std::string& key, std::int32_t value) {
  set(key, value);
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
  set(key, value);
}

std::optional<SettingValue> MemorySettingsStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::set(const std::string& key, const SettingValue& value) {
  values_[key] = value;
  // Sent after the value is stored, so an observer that reads the key back sees the new value.
  notifyWrite(key, value);
}

std::vector<SettingEntry> MemorySettingsStore::entries() const {
  std::vector<SettingEntry> out;
  for (auto& [k, v] : values_) out.push_back({k, v});
  return out;
}

}  // namespace engine
