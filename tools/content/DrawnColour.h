#pragma once
/// The colour a child would name for a thing as it is drawn: each pixel of the thing's box that
/// differs from the background around it is named (red, orange, ... white, grey, black) by its
/// hue, lightness and saturation, and the name most of them get is the thing's colour. The content
/// check holds the colour questions to it, so that a table's idea of an emoji's colour (a blue
/// butterfly) cannot stand against the picture (an orange one).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pq::content {

struct Rgb8 {
  std::uint8_t r, g, b;
};

/// A colour's everyday name.
inline std::string colourName(Rgb8 c) {
  const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const float l = (hi + lo) / 2, d = hi - lo;
  const float s = d == 0 ? 0 : d / (1 - std::fabs(2 * l - 1));
  float h = 0;
  if (d > 0) {
    if (hi == r) h = 60 * std::fmod((g - b) / d + 6, 6.0f);
    else if (hi == g) h = 60 * ((b - r) / d + 2);
    else h = 60 * ((r - g) / d + 4);
  }
  if (l < 0.18f) return "black";
  if ((s < 0.25f && l > 0.7f) || l > 0.93f) return "white";
  if (s < 0.15f) return "grey";
  if (h < 45 && (l < 0.36f || (s < 0.5f && l < 0.62f))) return "brown";
  if (h >= 345 || h < 18) return l > 0.75f ? "pink" : "red";
  if (h < 37) return "orange";
  if (h < 62) return "yellow";
  if (h < 170) return "green";
  if (h < 255) return "blue";
  if (h < 310) return "purple";
  return "pink";
}

/// Pixels of an RGB image by row, w x h.
struct RgbImage {
  int w = 0, h = 0;
  std::vector<Rgb8> pixels;
  Rgb8 at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

struct DrawnColour {
  std::string name;  // the colour most of the thing's pixels have
  double share = 0;  // of the thing's pixels, 0 to 1
  int pixels = 0;    // the thing's pixels (those unlike the background)
};

/// The colour of what is drawn in the box [left, right) x [top, bottom) of the image. The
/// background is the middle colour (by brightness) of the box's top and bottom rows, which run
/// over the card beside the thing.
inline DrawnColour drawnColour(const RgbImage& img, int left, int top, int right, int bottom) {
  left = std::clamp(left, 0, img.w), right = std::clamp(right, 0, img.w);
  top = std::clamp(top, 0, img.h), bottom = std::clamp(bottom, 0, img.h);
  if (right - left < 2 || bottom - top < 2) return {};
  std::vector<Rgb8> edge;
  for (int x = left; x < right; ++x) edge.push_back(img.at(x, top)), edge.push_back(img.at(x, bottom - 1));
  const auto bright = [](Rgb8 c) { return c.r + c.g + c.b; };
  std::nth_element(edge.begin(), edge.begin() + edge.size() / 2, edge.end(),
                   [&](Rgb8 a, Rgb8 b) { return bright(a) < bright(b); });
  const Rgb8 bg = edge[edge.size() / 2];
  std::map<std::string, int> names;
  int counted = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Rgb8 c = img.at(x, y);
      if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) < 40) continue;
      ++names[colourName(c)];
      ++counted;
    }
  }
  DrawnColour out;
  out.pixels = counted;
  for (const auto& [name, n] : names) {
    if (n > out.share * counted) {
      out.name = name;
      out.share = static_cast<double>(n) / counted;
    }
  }
  return out;
}

}  // namespace pq::content
