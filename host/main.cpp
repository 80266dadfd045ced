// vantorprint: prints an image file through the VantorPrint plug-in, standing in for the image
// editor that would otherwise load it.
#include <string>
#include <vector>

#include "host/Application.h"

int main(int argc, char** argv) {
  return vantor::host::RunVantorPrint(std::vector<std::string>(argv + 1, argv + argc));
}
