/*
 * Owns the current user interface object and sends the message box helpers through it, so the view
 * last installed answers them.
 */
#include "framework/UiServices.h"

#include "platform/Platform.h"

#include "framework/Resources.h"
#include "framework/ScriptedUi.h"

namespace vantor {
namespace {

std::unique_ptr<UiServices>& Current() {
  static std::unique_ptr<UiServices> services = std::make_unique<ScriptedUi>();
  return services;
}

}  // namespace

UiServices& Ui() {
  auto& current = Current();
  // After SetUi(nullptr) the slot is empty; a new view without a script fills it.
  if (!current) current = std::make_unique<ScriptedUi>();
  return *current;
}

std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> services) {
  // Ownership passes to the caller: dropping the result destroys the old view and leaves
  // references from earlier Ui() calls dangling.
  auto previous = std::move(Current());
  Current() = std::move(services);
  return previous;
}

void UiServices::ShowHelp(const std::string& path) {
  if (platform::FileExists(path)) platform::OpenDocument(path);
}

int ShowMessage(std::string_view text, MessageIcon icon, MessageButtons buttons, std::string_view caption) {
  return Ui().MessageBox(text, caption, buttons, icon);
}

int ShowMessageId(int stringId, MessageIcon icon, MessageButtons buttons, std::string_view caption) {
  return ShowMessage(LoadString(stringId), icon, buttons, caption);
}

}  // namespace vantor
