#include "platform/sdl/PictureTextures.h"

#include "engine/Element.h"
#include "platform/sdl/DecodedPictures.h"
#include "platform/sdl/PictureDecode.h"

namespace pq {

PictureTextures::~PictureTextures() {
  for (auto& [e, p] : pictures_) maker_.release(p.texture);
  maker_.release(spare_);
}

const Texture& PictureTextures::of(Element& e, const std::string& source) {
  auto it = pictures_.find(&e);
  if (it != pictures_.end() && (it->second.element.expired() || it->second.source != source)) {
    // Another element at the same address, or another picture in this one.
    putAside(it->second.texture);
    pictures_.erase(it);
    it = pictures_.end();
  }
  if (it != pictures_.end()) return it->second.texture;
  // The loader has read it already; read it here only when it came another way.
  std::optional<LoadedPicture> loaded = context_.pictures.take(source);
  if (!loaded) {
    std::string file = context_.resolve(source);
    if (!file.empty()) loaded = readPicture(SDL_RWFromFile(file.c_str(), "rb"));
  }
  Picture p;
  p.element = e.weak_from_this();
  p.source = source;
  if (loaded) {
    // Decoded into the texture the last picture left, when it has the size (they all have).
    if (spare_.texture) maker_.disown(spare_);
    p.texture.texture = pictureTexture(maker_.renderer(), *loaded, spare_.texture);
    spare_ = Texture{};
    if (p.texture.texture) {
      p.texture.id = maker_.newId();
      p.texture.w = loaded->w;
      p.texture.h = loaded->h;
      Uint32 format = 0;
      SDL_QueryTexture(p.texture.texture, &format, nullptr, nullptr, nullptr);
      p.texture.opaque = !SDL_ISPIXELFORMAT_ALPHA(format);
      p.texture.scale = SDL_ScaleModeLinear;
      maker_.adopt(p.texture);
    }
  }
  return pictures_.emplace(&e, std::move(p)).first->second.texture;
}

void PictureTextures::dropGone() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    auto e = it->second.element.lock();
    if (!e || !e->onDisplay()) {
      putAside(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t PictureTextures::bytes() const {
  std::size_t bytes = 0;
  for (const auto& [e, p] : pictures_) bytes += bytesOf(p.texture.w, p.texture.h);
  return bytes;
}

void PictureTextures::putAside(Texture& t) {
  maker_.release(spare_);
  spare_ = t;
  t = Texture{};
}

}  // namespace pq
