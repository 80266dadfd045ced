// Vantor Cordo: a 300 dpi colour printer of the Delma's kind (same sheets, trays, manual feed
// slot and qualities). It differs in its name, its default colour correction ("Vivid Color")
// and its media entries, which are /MediaType entries that also carry the manual feed state.
#pragma once
#include <string>

#include "printers/models/DelmaModel.h"

namespace vantor {

class CVantorCordo : public CVantorDelma {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorCordo();
  // The Delma's media table, then the defaults.
  explicit CVantorCordo(Dialog* pDialog);
  ~CVantorCordo() override;

  const char* GetRuntimeClassName() const override { return "CVantorCordo"; }
  void Serialize(Archive& ar) override;

  void UpdateControls() override;
  void InitDialogOptions() override;
  void BuildPageSetup() override;
  void SetDefaults() override;
  short GetDisplayNameId() override;
};

}  // namespace vantor
