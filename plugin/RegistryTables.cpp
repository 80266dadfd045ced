// Which channel and model classes a print job offers, in the order they enter the registries.
// A class that is not part of the build is one commented line: include its header and switch
// the line on.
#include "plugin/RegistryTables.h"

#include "output/FileOutput.h"
#include "output/PortOutput.h"
#include "output/PrinterOutput.h"
#include "output/SocketOutput.h"
#include "printers/BasePrinter.h"
#include "printers/models/DelmaModel.h"
#include "printers/models/CordoModel.h"
#include "printers/models/EstraModel.h"
#include "printers/models/GalioModel.h"
#include "printers/models/FennoModel.h"
#include "printers/models/IverModel.h"
#include "printers/models/JorraModel.h"
#include "printers/models/KeltoModel.h"
#include "printers/models/LumoModel.h"

namespace vantor {
namespace {

template <class T>
std::unique_ptr<CBaseOutput> MakeChannel() {
  return std::make_unique<T>();
}

template <class T>
std::unique_ptr<CBasePrinter> MakeModel(Dialog* owner) {
  return std::make_unique<T>(owner);
}

const ChannelClass kChannelClasses[] = {
    {"CSocketOutput", MakeChannel<CSocketOutput>},    // "TCP/IP" (5)
    {"CPortOutput", MakeChannel<CPortOutput>},        // "Local Port" (62)
    {"CPrinterOutput", MakeChannel<CPrinterOutput>},  // "Printer Driver" (64)
    {"CFileOutput", MakeChannel<CFileOutput>},        // "PostScript File" (2)
};

// The film recorder model is complete but not offered, so it has no line here.
const ModelClass kModelClasses[] = {
    {"CVantorDelma", MakeModel<CVantorDelma>},    // "Vantor Delma" (11019)
    {"CVantorCordo", MakeModel<CVantorCordo>},    // "Vantor Cordo" (161)
    {"CVantorEstra", MakeModel<CVantorEstra>},    // "Vantor Estra" (11003)
    {"CVantorGalio", MakeModel<CVantorGalio>},    // "Vantor Galio" (11018)
    {"CVantorFenno", MakeModel<CVantorFenno>},    // "Vantor Fenno" (26)
    {"CVantorIver", MakeModel<CVantorIver>},      // "Vantor Iver" (27)
    {"CVantorJorra", MakeModel<CVantorJorra>},    // "Vantor Jorra" (11038)
    {"CVantorKelto", MakeModel<CVantorKelto>},    // "Vantor Kelto" (178)
    {"CVantorLumo", MakeModel<CVantorLumo>},       // "Vantor Lumo" (192)
};

}  // namespace

std::span<const ChannelClass> ChannelClasses() { return kChannelClasses; }

std::span<const ModelClass> ModelClasses() { return kModelClasses; }

}  // namespace vantor
