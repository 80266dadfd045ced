// Framework exceptions: the class library's CException family. The entry point catches them,
// lets them report themselves to the user (ReportError) and carries on with the result already set.
#pragma once
#include <stdexcept>
#include <string>

namespace vantor {

class FrameworkException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // Shows the error to the user through UiServices (OK button, error icon).
  virtual void ReportError() const;
};

// Out of memory: reported with the framework's out-of-memory text.
class MemoryException : public FrameworkException {
 public:
  MemoryException() : FrameworkException("Out of memory.") {}
};

// A file could not be opened, read or written. `notFound` marks a missing file, which the
// settings loader ignores silently.
class FileException : public FrameworkException {
 public:
  FileException(const std::string& message, bool notFound = false)
      : FrameworkException(message), notFound_(notFound) {}
  bool IsNotFound() const { return notFound_; }

 private:
  bool notFound_;
};

// Truncated or malformed archive data.
class ArchiveException : public FrameworkException {
 public:
  using FrameworkException::FrameworkException;
};

}  // namespace vantor
