// The print plug-in's application object with the main dialog's part played by the test: the
// registries are built with a headless stand-in dialog, the chosen channel, port and model are
// made current and the job's values handed over as if the user had pressed Print. Everything
// after the dialog (output size, prolog, channel, rows, trailer, settings file) is the real
// job flow, reached through ENTRYPOINT.
#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "framework/Dialog.h"
#include "plugin/PrintPlugInApp.h"
#include "tests/models/ModelTestDialog.h"

namespace vantor::test {

struct JobChoice {
  std::string channel = "PostScript File";
  std::string port = "Binary";
  std::string model = "Vantor Lumo";
  bool compress = false;     // the model's "Compress Image Data" check row
  bool fastPreview = false;  // the model's fast preview check row
  std::string media;         // the model's media size (row 0), when not its default
  PrintSettings settings;
  int dialogResult = IDOK;
  std::function<void(CBaseOutput&)> prepareChannel;  // e.g. the network channel's printer list
  bool previewAsksForRows = false;  // the dialog's preview leaves a row request behind
  CBaseOutput* channelInstead = nullptr;  // a test's own channel, made current after the choice
};

// A fixed creation time: 3 Feb 2001, 4:05:06 pm.
inline std::tm FixedJobTime() {
  std::tm t{};
  t.tm_year = 101;
  t.tm_mon = 1;
  t.tm_mday = 3;
  t.tm_hour = 16;
  t.tm_min = 5;
  t.tm_sec = 6;
  return t;
}

class JobTestApp : public CPrintPlugInApp {
 public:
  JobTestApp() { m_prologClock = FixedJobTime; }

  JobChoice choice;
  ModelTestDialog* dialog = nullptr;  // valid while a job's registries exist
  int dialogRuns = 0;

 protected:
  int RunPrintDialog() override {
    ++dialogRuns;
    auto owned = std::make_unique<ModelTestDialog>();
    dialog = owned.get();
    m_pDialog = std::move(owned);
    BuildRegistries(dialog);
    LoadSettings(*dialog, m_dialogSettings);
    if (choice.previewAsksForRows) m_pRecord->theRect = VRect16{0, 0, 1, m_pRecord->imageSize.h};
    if (choice.dialogResult != IDOK) return choice.dialogResult;
    if (CBaseOutput* channel = SelectChannel(choice.channel)) {
      if (choice.prepareChannel) choice.prepareChannel(*channel);
      channel->SetPort(choice.port.c_str());
    }
    if (choice.channelInstead) {
      choice.channelInstead->SetPort(choice.port.c_str());
      m_pCurrentChannel = choice.channelInstead;
    }
    if (CBasePrinter* model = SelectModel(*dialog, choice.model)) {
      model->m_nCheck[0] = choice.compress ? 1 : 0;
      model->m_nCheck[1] = choice.fastPreview ? 1 : 0;
      if (!choice.media.empty()) model->m_strChoice[0] = choice.media;
    }
    m_printSettings = choice.settings;
    m_dialogSettings.channelName = choice.channel;
    m_dialogSettings.modelName = choice.model;
    m_dialogSettings.port = choice.port;
    return IDOK;
  }
};

}  // namespace vantor::test
