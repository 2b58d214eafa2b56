// Links against picquiz_sdl alone: the window backend needs nothing of the game.
#include "platform/sdl/FontChain.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"

int main() {
  pq::SdlPlatform platform(".", std::make_unique<pq::MemoryStoreService>());
  volatile auto draw = &pq::SdlRenderer::draw;
  return draw ? 0 : 1;
}
