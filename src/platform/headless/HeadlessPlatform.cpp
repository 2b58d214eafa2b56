/*
 * Completes picture loads without decoding a pixel: the size comes from the file's header, and a
 * bitmap carrying only that size is handed over after a delay on the platform's clock.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "engine/Bitmap.h"
#include "platform/headless/ImageInfo.h"

namespace pq {

namespace {

class HeadlessLoader final : public ImageLoader {
 public:
  explicit HeadlessLoader(HeadlessPlatform& p) : p_(p) {}
  void load(const std::string& rel, std::function<void(std::shared_ptr<Bitmap>)> done) override {
    // Noted before the file is looked for, so loads that fail are listed too.
    p_.loadsStarted.push_back(rel);
    std::string full = p_.resolve(rel);
    auto info = full.empty()        ? std::nullopt
                : p_.pictureSizes ? p_.pictureSizes->read(full)
                                  : readImageInfo(full);
    if (!info) return;  // a missing or broken picture completes nothing
    auto bmp = std::make_shared<Bitmap>();
    bmp->source = rel;
    bmp->naturalWidth = info->width;
    bmp->naturalHeight = info->height;
    bmp->width = info->width;
    bmp->height = info->height;
    // The delay is read here, so changing it later leaves this load alone. The callback holds the
    // bitmap and done but not the loader, which may be gone by then.
    p_.clock().delay(p_.loadDelayMs, [bmp, done = std::move(done)] { done(bmp); });
  }

 private:
  HeadlessPlatform& p_;
};

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate)
    : BasicPlatform(std::move(dataRoot), std::move(stores), frameRate) {}

std::unique_ptr<ImageLoader> HeadlessPlatform::createImageLoader() { return std::make_unique<HeadlessLoader>(*this); }

}  // namespace pq
