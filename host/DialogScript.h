// Command lines turned into the plug-in's automation script: one action per line, in the print
// dialog's own terms (controls by id, model rows by label), run through the same handlers a
// user's clicks reach.
#pragma once
#include <string>

#include "host/CommandLine.h"

namespace vantor::host {

// Controls of the main print dialog and the network printer dialogs the host drives.
namespace control {
constexpr int kPrint = 1;
constexpr int kCancel = 2;
constexpr int kCopies = 1000;
constexpr int kChannel = 1001;
constexpr int kPort = 1002;
constexpr int kModel = 1003;
constexpr int kFirstRowCombo = 1004;  // option rows 0..7, labels 1033..1040
constexpr int kLastRowCombo = 1011;
constexpr int kFirstRowLabel = 1033;
constexpr int kFirstRowCheck = 1012;  // check rows 0..8, labelled by their own text
constexpr int kLastRowCheck = 1020;
constexpr int kFit = 1022;
constexpr int kCenter = 1023;
constexpr int kReplicate = 1024;
constexpr int kScale = 1025;
constexpr int kShowPreview = 1026;
constexpr int kSeparation = 1027;
constexpr int kLandscape = 1047;
constexpr int kHelp = 9;
constexpr int kCustomWidth = 1055;
constexpr int kCustomHeight = 1056;
constexpr int kPrinterList = 2200;   // list dialog 2000
constexpr int kAddPrinter = 2300;
constexpr int kRemovePrinter = 2301;
constexpr int kEditPrinter = 2302;
constexpr int kPrinterName = 2100;   // entry dialog 2001
constexpr int kPrinterAddress = 2101;
}  // namespace control

constexpr int kMainDialog = 2004;
constexpr int kPrinterListDialog = 2000;
constexpr int kPrinterEntryDialog = 2001;

// The channel that keeps the network printer list, and its port entry that opens the list.
inline constexpr char kNetworkChannel[] = "TCP/IP";
inline constexpr char kEditPrintersPort[] = "Add/Edit Printers";
// The line between the printers and that entry: no port either.
inline constexpr char kPortListSeparator[] = "---------------";
// The channel whose open step is a save dialog: with no file name given it is cancelled and
// nothing is written, but the settings are saved.
inline constexpr char kFileChannel[] = "PostScript File";
// The model row of the media sizes and its entry that takes the custom width and height.
inline constexpr char kMediaSizeLabel[] = "Media Size";
inline constexpr char kCustomMedium[] = "Custom";

// `text` as one word of the script: quoted, with '"' and '\\' escaped, so blanks and '#' in
// labels and values ("#10 Envelope") reach the dialog unchanged.
std::string ScriptWord(const std::string& text);

// `print`: set every choice the command gives, then Print. Check boxes the command does not
// turn on are turned off, so the job is what the command line says.
std::string PrintScript(const PrintRequest& request);

// `proof`: the same choices as `print`, then the dialog's proof at `dpi` within `timeout`
// seconds, written to `sheetPath`. The script then runs out, which cancels the dialog: nothing
// is printed and the settings are not saved.
std::string ProofScript(const PrintRequest& request, int dpi, int timeout, const std::string& sheetPath);

// `list models`, `list channels`, `list options MODEL`, `list ports CHANNEL`:
// select what is asked and dump the dialog; the script then runs out, which cancels it.
std::string ListScript(const Command& command);

// `help MODEL`: the model's Help button; `help TCP/IP`: the Help of the network printer entry.
std::string HelpScript(const Command& command);

}  // namespace vantor::host
