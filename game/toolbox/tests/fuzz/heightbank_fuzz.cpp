// Fuzz target: height images of any bytes load into the 524288-byte bank, never past it. The
// reader takes a path, so each input goes through a scratch file.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/toolbox/heightbank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/vr-fuzz-heightbank-" + std::to_string(getpid()) + ".tga";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const rt::Bank bank = game::LoadHeightBank(path);
  if (bank.Size() != static_cast<size_t>(game::kLoadedHeightBankBytes)) std::abort();
  (void)game::SampleHeightBank(bank, 1024, 512, 3.5f, -2.25f);
  return 0;
}
