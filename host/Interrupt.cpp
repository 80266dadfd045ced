#include "host/Interrupt.h"

#include <csignal>
#include <initializer_list>

namespace vantor::host {
namespace {

// The host's only global state: a signal handler has nowhere else to write.
volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) { gInterrupted = 1; }

}  // namespace

void InstallInterruptFlag() {
  for (int signal : {SIGINT, SIGTERM}) std::signal(signal, OnInterrupt);
#if defined(SIGHUP)
  std::signal(SIGHUP, OnInterrupt);  // the terminal went away
#endif
}

bool Interrupted() { return gInterrupted != 0; }

}  // namespace vantor::host
