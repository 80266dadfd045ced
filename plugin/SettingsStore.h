// The settings file as a stored thing: where it is, how it is read (a regular file of bounded
// size only, never anything else), the lock that makes load, change and save one step between
// processes, and how it is replaced (through a symbolic link, keeping the target's permissions).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

// Far above any real settings file (a few kilobytes with a long printer list).
constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
// How long a load-change-save waits for another process's save.
constexpr unsigned kSettingsLockWaitMs = 10000;

std::string SettingsFilePath();

// The exclusive lock on the lock file beside the settings file (its name plus ".lock"), held
// for the object's lifetime. Waits up to kSettingsLockWaitMs.
class SettingsLock {
 public:
  explicit SettingsLock(const std::string& settingsPath, unsigned waitMs = kSettingsLockWaitMs);
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool Held() const { return m_nHandle >= 0; }
  const std::string& Error() const { return m_strError; }

 private:
  int m_nHandle = -1;
  std::string m_strError;
};

struct StoredSettings {
  enum class State {
    Missing,    // nothing stored yet: defaults, and the first save creates the file
    Read,       // the bytes are the file's
    Refused,    // something is there that cannot be a settings file or cannot be read: defaults,
                // and it is never replaced
    DoNotSave,  // a device (a link to /dev/null): defaults, nothing saved, nothing said
  };
  State state = State::Missing;
  std::string bytes;
  std::string message;  // Refused: the sentence that tells the user what is wrong

  bool MayReplace() const { return state == State::Missing || state == State::Read; }
};

StoredSettings ReadStoredSettings(const std::string& path);

// Replaces the file with `bytes` (through a link to its target). False with the user's message.
bool ReplaceStoredSettings(const std::string& path, std::string_view bytes, std::string* message);

}  // namespace vantor
