// Vantor Delma: a 300 dpi colour printer for Letter and A4 with an upper and a lower tray, paper
// and transparency chosen by media class, a manual feed slot and three qualities that pick an
// entry of the printer's own resolution list. While "Manual Feed" is ticked the "Media:" list
// holds only the two media classes the slot takes. The Vantor Cordo derives from it.
#pragma once
#include <span>
#include <string>

#include "printers/BasePrinter.h"

namespace vantor {

class CVantorDelma : public CBasePrinter {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorDelma();
  // The media table, then the defaults.
  explicit CVantorDelma(Dialog* pDialog);
  ~CVantorDelma() override;

  const char* GetRuntimeClassName() const override { return "CVantorDelma"; }
  void Serialize(Archive& ar) override;

  bool SupportsCalibratedRGB() override { return true; }
  bool IsCalibratedRGB() override;
  bool IsFastPreview() override { return m_nCheck[1] != 0; }
  void UpdateControls() override;
  void OnStandardMediaSelected() override;
  void InitDialogOptions() override;
  void BuildPageSetup() override;
  void AdjustPrologFields(PrologFieldTable& fields) override { (void)fields; }
  void SetDefaults() override;
  void SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) override;
  void SetCheckValue(int nControlId, ControlState* pControl, int nState) override;
  void LoadDisplayName(std::string& strName) override;
  short GetDisplayNameId() override;
  short GetMediaCount() override;
  const MediaSize* GetMedia(short nIndex) override;

  // The media table, in the order of the "Media Size:" list.
  std::span<const MediaSize> m_media;

 protected:
  // Showing the model, with the "Quality:" row taking its entries from `qualityListId` (the
  // Cordo has a list of its own with the same texts).
  void ShowModel(int qualityListId);
  // The steps both models share: the quality entry by the entries of `qualityListId`, and what
  // follows the page-device dictionary (check print, smoothing, collation, rendering intent).
  void EmitQuality(int qualityListId);
  void EmitAfterPageDevice();
};

}  // namespace vantor
