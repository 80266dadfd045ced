// The soft proof as the views see it: a dialog that can show the page its job would print hands
// a ProofSource to UiServices::ShowProof, and the view renders it and shows the sheet (the Qt
// window) or writes it where the automation script says (the scripted view).
#pragma once
#include <string>

namespace vantor {

// The command a view's "Proof..." button sends to its dialog. No template control carries this
// id: the button is the views' own addition beside Print.
constexpr int IDPROOF = 1099;

struct ProofOptions {
  int dpi = 100;
  unsigned timeoutSeconds = 120;
};

struct ProofSheet {
  bool ok = false;
  std::string message;  // why there is no sheet, for the user
  std::string pngPath;  // the sheet as a PNG file, valid while its source lives
  int width = 0, height = 0;
};

class ProofSource {
 public:
  virtual ~ProofSource() = default;
  virtual ProofSheet Render(const ProofOptions& options) = 0;
};

}  // namespace vantor
