// The save dialog's filter in the Windows form ("Name (*.ps)|*.ps|All Files (*.*)|*.*||") as
// the name filters a Qt file dialog takes ("Name (*.ps)", "All Files (*)"). Kept free of Qt so
// the conversion can be checked on its own.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// One Qt name filter per description/pattern pair. The patterns (separated by ';') replace any
// pattern list the description shows in parentheses; "*.*" becomes "*" because Qt takes it
// literally (names with a dot) where Windows means every file. A pair without a pattern is
// dropped.
std::vector<std::string> ToQtNameFilters(std::string_view windowsFilter);

}  // namespace vantor
