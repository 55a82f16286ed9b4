#pragma once
// The persistent key/value settings store: integer or text values by key, a presence test, and
// absent keys read as 0 or the empty text. A key holds one kind at a time; reading the other kind
// reads as absent. Writes survive a crash or a power cut without an explicit save.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/run_history.h"

namespace engine {

using SettingValue = std::variant<std::int32_t, std::string>;

struct SettingEntry {
  std::string key;
  SettingValue value;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual std::optional<SettingValue> get(const std::string& key) const = 0;
  // Stores `value` under `key`, durably, before returning.
  virtual void set(const std::string& key, const SettingValue& value) = 0;
  // Every stored key, sorted by key.
  virtual std::vector<SettingEntry> entries() const = 0;

  bool hasKey(const std::string& key) const { return get(key).has_value(); }
  std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = {}) const;
  void setInt(const std::string& key, std::int32_t value);
  void setString(const std::string& key, const std::string& value);

  // The history of finished runs kept with this store; null when it has none it can keep (a
  // broken history table is left aside, and the progress goes on without one).
  virtual RunHistory* history() { return nullptr; }

  // Heard after every write (the simulator's event stream lists them).
  using WriteObserver = std::function<void(const std::string& key, const SettingValue& value)>;
  void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

 protected:
  void notifyWrite(const std::string& key, const SettingValue& value) const {
    if (observer_) observer_(key, value);
  }

 private:
  WriteObserver observer_;
};

// A store that lives in memory only: for tests and throwaway runs.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<SettingValue> get(const std::string& key) const override;
  void set(const std::string& key, const SettingValue& value) override;
  std::vector<SettingEntry> entries() const override;
  RunHistory* history() override { return &history_; }

 private:
  std::map<std::string, SettingValue> values_;
  MemoryRunHistory history_;
};

}  // namespace engine
