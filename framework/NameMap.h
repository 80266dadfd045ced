// A string-keyed map that iterates in the class library's own order, which the settings file
// depends on: 17 buckets in ascending order of (hash mod 17), hash = hash * 33 + byte over the
// key's bytes starting from 0 (32-bit, wrapping), and inside a bucket the most recently
// inserted key first. The order therefore depends only on the set of keys.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

inline uint32_t NameMapHash(std::string_view key) {
  uint32_t hash = 0;
  for (unsigned char c : key) hash = hash * 33u + c;
  return hash;
}

template <class T>
class NameMap {
 public:
  static constexpr uint32_t kBuckets = 17;

  struct Entry {
    std::string key;
    std::unique_ptr<T> value;
  };

  // Stores `value` under `key`. An existing key keeps its place and gets the new value.
  T* SetAt(std::string key, std::unique_ptr<T> value) {
    if (Entry* found = FindEntry(key)) {
      found->value = std::move(value);
      return found->value.get();
    }
    auto& bucket = buckets_[NameMapHash(key) % kBuckets];
    bucket.insert(bucket.begin(), Entry{std::move(key), std::move(value)});
    ++count_;
    return bucket.front().value.get();
  }

  T* Lookup(std::string_view key) const {
    const Entry* found = const_cast<NameMap*>(this)->FindEntry(key);
    return found ? found->value.get() : nullptr;
  }

  bool RemoveKey(std::string_view key) {
    auto& bucket = buckets_[NameMapHash(key) % kBuckets];
    for (auto it = bucket.begin(); it != bucket.end(); ++it) {
      if (it->key == key) {
        bucket.erase(it);
        --count_;
        return true;
      }
    }
    return false;
  }

  void RemoveAll() {
    for (auto& bucket : buckets_) bucket.clear();
    count_ = 0;
  }

  std::size_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  // Calls fn(key, value) for every entry in the map's iteration order.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const auto& bucket : buckets_)
      for (const auto& entry : bucket) fn(entry.key, *entry.value);
  }

  std::vector<std::string> KeysInOrder() const {
    std::vector<std::string> keys;
    ForEach([&](const std::string& key, const T&) { keys.push_back(key); });
    return keys;
  }

 private:
  Entry* FindEntry(std::string_view key) {
    for (auto& entry : buckets_[NameMapHash(key) % kBuckets])
      if (entry.key == key) return &entry;
    return nullptr;
  }

  std::array<std::vector<Entry>, kBuckets> buckets_;
  std::size_t count_ = 0;
};

}  // namespace vantor
