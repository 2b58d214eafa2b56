#pragma once
/// Arrangement: where a screen's bands are drawn in a window of a given size. The design keeps its
/// own units, positions and hit tests; only where each band lands on the screen changes:
/// - near the design's shape, the whole design scaled to fit, aligned to the top (show-all);
/// - on a taller window, the design as wide as the window, its thumb bands (answers, buttons) at
///   the bottom and the rest at the top where the design has them;
/// - on a wide window, two columns: the picture's bands on the left, the answers', cards' and
///   buttons' on the right, each column as tall as the window allows, every control a finger wide,
///   the thumb bands at the bottom of their column.
/// The screen's scenery is one picture behind all of it (scenery()).
/// Panels and dialogs (overlays) are fitted to the window by their board.

#include <optional>
#include <string>
#include <vector>

#include "engine/Layout.h"

namespace pq {

/// A rectangle on the screen, in window pixels.
struct ScreenRect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

/// How design points land on the screen: pixel = design * scale + offset.
struct ViewTransform {
  double scale = 1;
  double offsetX = 0, offsetY = 0;
  double toScreenX(double x) const { return offsetX + x * scale; }
  double toScreenY(double y) const { return offsetY + y * scale; }
  double toDesignX(double px) const { return (px - offsetX) / scale; }
  double toDesignY(double py) const { return (py - offsetY) / scale; }
  ScreenRect map(const DesignBox& b) const { return {toScreenX(b.x), toScreenY(b.y), b.w * scale, b.h * scale}; }
};

/// One band as placed in the window.
struct PlacedBand {
  Band band;
  ViewTransform transform;
  ScreenRect drawn;  ///< where its design rows land
  /// The part of the window that is the band's own: drawn, and the space after it in its column (a
  /// part of another band's element drawn in this band is clipped to it).
  ScreenRect slot;
  /// Smallest side of a control that takes presses in the band, in design units (0: none).
  double smallestControl = 0;
};

/// A part of the window and how the screen's scenery is drawn in it.
struct SceneryPiece {
  ViewTransform transform;
  ScreenRect within;  ///< window pixels
};

class Arrangement {
 public:
  enum class Kind {
    ShowAll,  ///< the whole design, scaled to fit, aligned to the top and centred across
    Tall,     ///< as wide as the window, thumb bands at the bottom
    Columns,  ///< two columns side by side
  };

  /// Smallest a control that takes presses is drawn, in window points (CSS pixels), where the
  /// window is large enough for it.
  static constexpr double kFingerPoints = 48;
  /// The part of a wide window the columns aim to cover; past it, they are kept alike in scale.
  static constexpr double kCoverAim = 0.8;

  /// The arrangement of screen in a window of widthPt x heightPt points with pixelsPerPoint
  /// pixels in a point; every rectangle and transform it gives is in pixels.
  static Arrangement arrange(const Layout& layout, const std::string& screen, double widthPt, double heightPt,
                             double pixelsPerPoint = 1);

  Kind kind() const { return kind_; }
  const std::vector<PlacedBand>& bands() const { return bands_; }
  double width() const { return width_; }
  double height() const { return height_; }
  /// The band that holds design row y (the nearest one when none does), and its index in bands().
  const PlacedBand& bandAt(double designY) const;
  std::size_t bandIndexAt(double designY) const;
  /// The band that draws a box of design rows [y, y + h] whose parent is drawn in band parent
  /// (none for a top-level element): the band that holds all of it, else its parent's (a part
  /// that reaches out of a band, as a scrolled list's rows do, stays with its list), else for a
  /// top-level element the band that holds its centre.
  std::size_t bandFor(double y, double h, std::optional<std::size_t> parent) const;
  /// The band drawn under a window pixel; null in a gap or margin, where nothing of it is drawn.
  const PlacedBand* bandUnder(double px, double py) const;
  /// How an overlay is drawn: its board fitted to the window, centred, no larger than the screen's
  /// smallest band (a finger wide whatever that is); at the design's own place in show-all.
  ViewTransform overlay(const ElementSpec& spec) const;
  /// How the screen's scenery is drawn: one picture reaching every edge of the window, with the
  /// transform of the band it belongs with (the left column's on a wide window, the top bands' on
  /// a tall one), so that no band's edge cuts it. On a tall window a thumb band with a scenery of
  /// its own lies on its own rows of it, and the gap above on the scenery below the design: one
  /// piece each, after the first. Empty for an empty window.
  const std::vector<SceneryPiece>& scenery() const { return scenery_; }
  /// The whole design scaled to fit the window, aligned to the top: where an overlay's dimming is
  /// drawn, its canvas then reaching every edge of the window.
  ViewTransform whole() const;
  /// How a top-level element of the layout is drawn, or a part of it whose box is rows [y, y + h]
  /// in band parent (none for the element itself): its overlay's fit, or bandFor's.
  ViewTransform transformFor(const ElementSpec& topLevel, double y, double h, std::optional<std::size_t> parent) const;
  /// The part of the window that the bands' design rows cover, 0 to 1.
  double coverage() const;

 private:
  void placeScenery();

  Kind kind_ = Kind::ShowAll;
  std::vector<PlacedBand> bands_;
  double width_ = 0, height_ = 0;  ///< pixels
  double pixelsPerPoint_ = 1;
  std::vector<SceneryPiece> scenery_;
  int designW_ = 320, designH_ = 480;
};

/// Smallest side of a control that takes presses in spec and its parts, in design units (0: none).
/// Buttons take presses unless they are made see-through (a letter drawn over its option).
double smallestControl(const ElementSpec& spec);

}  // namespace pq
