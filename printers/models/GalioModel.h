// Vantor Galio: a 600 dpi colour printer with a 1200 dpi premium mode and a monochrome mode,
// paper and transparency by media type, upper, middle and lower trays, a multi-purpose tray and
// a multi-purpose manual feed slot that takes seven media types, face-up output and a check
// print. The slot's media row only applies while the slot is the chosen media.
#pragma once
#include <span>
#include <string>

#include "printers/BasePrinter.h"

namespace vantor {

class CVantorGalio : public CBasePrinter {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorGalio();
  // The media table, then the defaults.
  explicit CVantorGalio(Dialog* pDialog);
  ~CVantorGalio() override;

  const char* GetRuntimeClassName() const override { return "CVantorGalio"; }
  void Serialize(Archive& ar) override;

  bool SupportsCalibratedRGB() override { return true; }
  bool IsCalibratedRGB() override;
  bool IsFastPreview() override { return m_nCheck[1] != 0; }
  void UpdateControls() override;
  void OnStandardMediaSelected() override;
  void InitDialogOptions() override;
  void BuildPageSetup() override;
  void SetDefaults() override;
  void SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) override;
  void LoadDisplayName(std::string& strName) override;
  short GetDisplayNameId() override;
  short GetMediaCount() override;
  const MediaSize* GetMedia(short nIndex) override;

  // The multi-purpose manual feed slot is the chosen media.
  bool IsManualFeedSlot();
  // Transparency or either multi-purpose feed: the printer delivers face up whatever the check.
  bool IsFaceUpMedia();

  // The media table, in the order of the "Media Size:" list.
  std::span<const MediaSize> m_media;
};

}  // namespace vantor
