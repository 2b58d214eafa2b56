#pragma once
/// HeadlessPlatform: the deterministic backend. Virtual time moved by the caller, no pixels;
/// pictures "load" after a fixed virtual delay when their file is a readable JPEG or PNG.

#include "platform/BasicPlatform.h"
#include "platform/headless/ImageInfo.h"

namespace pq {

class HeadlessPlatform final : public BasicPlatform {
 public:
  HeadlessPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate = 30);
  std::unique_ptr<ImageLoader> createImageLoader() override;
  /// Virtual time a picture takes to load, in ms.
  int loadDelayMs = 50;
  /// Every picture path asked for, in order.
  std::vector<std::string> loadsStarted;
  /// Where the pictures' sizes are read, when their owner shares one among its games; else
  /// each picture's header is read at its load.
  ImageInfoCache* pictureSizes = nullptr;
};

}  // namespace pq
