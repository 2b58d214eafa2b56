#pragma once
/// PictureTextures: the question pictures' textures, one for each picture element on the display,
/// freed as soon as the element leaves it. The texture of the last picture to go is kept aside and
/// the next picture decoded into it (they all have one size): no fresh memory, and none of its
/// page faults, each question.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/sdl/DrawContext.h"
#include "platform/sdl/Texture.h"
#include "platform/sdl/TextureMaker.h"

namespace pq {

class Element;

class PictureTextures {
 public:
  PictureTextures(TextureMaker& maker, const DrawContext& context) : maker_(maker), context_(context) {}
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  /// The texture of picture element e showing source: the one it has, else made from what the
  /// loader decoded (read from its file when it came another way). Its texture is empty when the
  /// picture cannot be read.
  const Texture& of(Element& e, const std::string& source);
  /// Lets the textures of pictures no longer on the display go.
  void dropGone();

  /// Bytes the pictures' textures hold (the one kept aside apart).
  std::size_t bytes() const;
  /// Textures held, the one kept aside included.
  std::size_t count() const { return pictures_.size() + (spare_.texture ? 1 : 0); }

 private:
  struct Picture {
    std::weak_ptr<Element> element;
    std::string source;
    Texture texture;
  };
  /// Lets a picture's texture go, keeping it aside for the next picture.
  void putAside(Texture& t);

  TextureMaker& maker_;
  const DrawContext& context_;
  std::map<const Element*, Picture> pictures_;
  Texture spare_;  ///< the last picture's texture, for the next one to be decoded into
};

}  // namespace pq
