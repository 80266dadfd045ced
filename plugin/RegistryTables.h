// The classes the registries are filled with, in their filling order. The order decides which
// entry of a bucket comes first when the map is iterated, so it is part of the settings file.
#pragma once
#include <memory>
#include <span>

namespace vantor {

class CBaseOutput;
class CBasePrinter;
class Dialog;

struct ChannelClass {
  const char* className;
  std::unique_ptr<CBaseOutput> (*create)();
};

struct ModelClass {
  const char* className;
  // Models get the main dialog as their owner window (null for settings-only objects).
  std::unique_ptr<CBasePrinter> (*create)(Dialog* owner);
};

std::span<const ChannelClass> ChannelClasses();
std::span<const ModelClass> ModelClasses();

}  // namespace vantor
