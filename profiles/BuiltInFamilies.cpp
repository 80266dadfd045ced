#include "profiles/BuiltInFamilies.h"

namespace vantor {

namespace {

// The order matters: the database appends missing families in this order.
constexpr BuiltInFamily kFamilies[] = {
    {11001, 10, 12100, 13100},  // Vantor Fenno
    {11000, 7, 12000, 13000},   // Vantor Bexa
    {11003, 12, 11006, 13210},  // Vantor Estra
    {11018, 8, 12209, 12217},   // Vantor Galio (its last PostScript text is empty)
    {11002, 9, 12200, 13200},   // Vantor Iver
    {11019, 9, 11020, 13222},   // Vantor Delma
    {161, 8, 11029, 13223},     // Vantor Cordo: the Delma texts after "Automatic", each with its own name
    {11038, 10, 57525, 57535},  // Vantor Jorra
    {178, 12, 57551, 57563},    // Vantor Kelto
    {192, 13, 57575, 57588},    // Vantor Lumo
};

}  // namespace

std::span<const BuiltInFamily> BuiltInFamilies() { return kFamilies; }

}  // namespace vantor
