// A registry entry: the display name the dialog lists and the object it names. The entry owns
// the object; deleting the entry deletes the channel or model through its virtual destructor.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "framework/NameMap.h"
#include "framework/Resources.h"
#include "output/BaseOutput.h"
#include "printers/BasePrinter.h"

namespace vantor {

template <class T>
class NamedEntry {
 public:
  NamedEntry(std::string name, std::unique_ptr<T> object)
      : m_strName(std::move(name)), m_pObject(std::move(object)) {}
  // The name is the string-table text with this id.
  NamedEntry(int nameId, std::unique_ptr<T> object) : NamedEntry(LoadString(nameId), std::move(object)) {}

  const std::string& Name() const { return m_strName; }
  T* Object() const { return m_pObject.get(); }

 private:
  std::string m_strName;
  std::unique_ptr<T> m_pObject;
};

using ChannelEntry = NamedEntry<CBaseOutput>;
using ModelEntry = NamedEntry<CBasePrinter>;

// Keyed by display name; iteration follows the class library's map order, which the settings
// file relies on (one record per object, in this order).
using ChannelRegistry = NameMap<ChannelEntry>;
using ModelRegistry = NameMap<ModelEntry>;

}  // namespace vantor
