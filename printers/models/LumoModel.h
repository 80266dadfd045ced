// Vantor Lumo: a 600 dpi office colour printer for Letter, A4 and six envelopes, with up to
// three trays and a manual feed slot. Its own rows are the media source or class, four print
// qualities and the rendering intent, with check boxes for manual feed, check print and image
// smoothing. Envelopes can only be fed by hand: choosing one ticks "Manual Feed" and reduces
// the "Media:" list to the two media classes the slot takes.
#pragma once
#include <span>
#include <string>

#include "printers/BasePrinter.h"

namespace vantor {

class CVantorLumo : public CBasePrinter {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorLumo();
  // The media table, then the defaults.
  explicit CVantorLumo(Dialog* pDialog);
  ~CVantorLumo() override;

  const char* GetRuntimeClassName() const override { return "CVantorLumo"; }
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
  void SetCheckValue(int nControlId, ControlState* pControl, int nState) override;
  void LoadDisplayName(std::string& strName) override;
  short GetDisplayNameId() override;
  short GetMediaCount() override;
  const MediaSize* GetMedia(short nIndex) override;

  // An envelope is chosen or "Manual Feed" is ticked.
  bool IsManualFeedMode();

  // The media table, in the order of the "Media Size:" list.
  std::span<const MediaSize> m_media;
};

}  // namespace vantor
