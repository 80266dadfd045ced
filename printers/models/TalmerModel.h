// Talmer: a film recorder for diagnostic imaging. It exposes the image on blue-base or
// clear-base film (or on plain paper for Letter and A4) and offers the recorder's processing
// controls: image interpolation, the density look-up table, the minimum and maximum optical
// density and what to do when the job's page size does not match the loaded film. Everything
// is sent as calls of the recorder's resident "DicomCustomProcs" procedures and page-device and
// halftone entries. It has no colour-correction row: its row 1 is the medium.
#pragma once
#include <span>
#include <string>

#include "printers/BasePrinter.h"

namespace vantor {

class CTalmer : public CBasePrinter {
 public:
  // For dynamic creation: only the base part; the media table stays unset.
  CTalmer();
  // The media table, then the defaults.
  explicit CTalmer(Dialog* pDialog);
  ~CTalmer() override;

  const char* GetRuntimeClassName() const override { return "CTalmer"; }
  void Serialize(Archive& ar) override;

  bool SupportsCalibratedRGB() override { return true; }
  // The rule every model shares (row 1 is "Calibrated RGB"); row 1 here is the medium, so the
  // answer is always false.
  bool IsCalibratedRGB() override;
  bool IsFastPreview() override { return m_nCheck[1] != 0; }
  void UpdateControls() override;
  void OnStandardMediaSelected() override;
  void InitDialogOptions() override;
  void BuildPageSetup() override;
  void AdjustPrologFields(PrologFieldTable& fields) override;
  void SetDefaults() override;
  void SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) override;
  void SetCheckValue(int nControlId, ControlState* pControl, int nState) override;
  void LoadDisplayName(std::string& strName) override;
  short GetDisplayNameId() override;
  short GetMediaCount() override;
  const MediaSize* GetMedia(short nIndex) override;

  // The media table, in the order of the "Media Size:" list; empty when unset.
  std::span<const MediaSize> m_media;

 private:
  // Row `row` holds "Use Printer Setting": the recorder's own setting, nothing sent.
  bool UsesPrinterSetting(int row) const;
  // The fragment of the entry of list `listId` that row `row` holds, when there is one.
  void EmitChoiceFragment(int row, int listId, std::span<const int> fragments);
};

}  // namespace vantor
