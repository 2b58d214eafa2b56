#pragma once
/// Layout: the editor-made description of every element (assets/layout.json): kind, geometry,
/// looks, step counts and the screens that hold each top-level element.
///
/// Two jobs, in two files: reading and checking the JSON into this description (LayoutRead.cpp:
/// load, parse), and building elements from it (LayoutBuild.cpp: create). What parse gives is
/// checked whole, so building never refuses.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockPool.h"
#include "engine/Figure.h"
#include "engine/TextField.h"

namespace pq {

/// A rectangle in design units.
struct DesignBox {
  double x = 0, y = 0, w = 0, h = 0;
};

/// An arrow that points at a part of the design (a tutorial's "look there"). Its drawing points
/// up, its tip at the top of its box and its tail at the bottom's middle. Where the window draws
/// what it points at above it, it is drawn as the design places it; elsewhere (beside its holder,
/// in another column) its tail moves to its aside point and it turns to point there (StageView).
struct Pointer {
  DesignBox at;  ///< what it points at, in stage units
  /// Its tail when turned, from the top left of its holder (its parent), or of what it points at
  /// when fromTarget; given for the side that faces the other (the holder's left, the target's
  /// right), mirrored across the box when the two lie the other way round.
  double asideX = 0, asideY = 0;
  bool fromTarget = false;
};

/// One band of a screen: design rows that are drawn together wherever the window puts them (see
/// Arrangement). The design's positions inside a band never change.
struct Band {
  std::string name;
  double y = 0, h = 0;  ///< the design rows it holds
  bool thumb = false;   ///< on a tall window it sits at the bottom, under the thumb
  bool right = false;   ///< on a wide window it goes in the right-hand column
  /// A thumb band on a scenery that is plain where the design's other rows meet it: on a tall
  /// window it lies on its own rows of the scenery, and the space between it and the bands above
  /// shows what the scenery has below the design (not more of those bands' rows).
  bool ownScenery = false;
};

struct ElementSpec {
  std::string name;
  std::string path;  ///< dotted path from the stage
  ElementKind kind = ElementKind::Shape;
  std::vector<std::string> screens;  ///< top-level elements only; "*" means every screen
  double x = 0, y = 0, w = 0, h = 0, alpha = 1;
  bool visible = true;
  bool enabled = true;
  std::optional<bool> solid;
  std::string art;
  bool bleed = false;  ///< scenery whose art fills the window past the design area
  /// Top-level panels and dialogs drawn over a screen: the part of the design the window must show
  /// of it (its board), which is fitted to the window as a whole instead of with a screen's bands.
  std::optional<DesignBox> overlay;
  std::optional<Pointer> pointer;
  Motion motion;
  // Figures
  int steps = 1;
  bool play = true;
  std::map<std::string, int> labels;
  std::vector<StepPose> poses;  ///< one per step when the layout animates the figure; else empty
  /// Figures: steps, labels and poses as one table, made by parse and shared by every figure
  /// created from this entry. A spec built in code leaves it null and create builds the table from
  /// the fields; after editing those fields of a parsed spec, reset it.
  std::shared_ptr<const FigureSteps> figureSteps;
  // Buttons and containers
  std::string label;
  std::string sound;
  bool mouseChildren = true;
  // Text
  std::string text;
  double fontSize = 14;
  std::string color = "#000000";
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool multiline = false;
  std::vector<ElementSpec> children;
};

class Layout {
 public:
  /// Reads a layout file; on failure gives nothing and says why in *error.
  static std::optional<Layout> load(const std::string& file, std::string* error);
  /// The same for the file's text.
  static std::optional<Layout> parse(std::string_view json, std::string* error);

  int width = 320;
  int height = 480;
  int frameRate = 30;
  std::string background = "#ffffff";
  std::vector<std::string> screens;
  std::vector<ElementSpec> elements;  ///< top level, bottom first
  std::map<std::string, std::string> sounds;  ///< sound name -> asset path
  std::map<std::string, std::string> screenSounds;  ///< screen id -> sound played as it is entered
  /// screen id -> its bands, in design order; a screen without any is one band of the whole design.
  std::map<std::string, std::vector<Band>> bands;

  /// Spec at a dotted path, or null.
  const ElementSpec* find(std::string_view path) const;
  static bool holds(const ElementSpec& spec, const std::string& screen);
  /// Makes a fresh element (and its parts) in its layout state: shown, first step. The elements
  /// share the entry's texts (name, path, art, captions) and keep keeper, the entry's owner, alive.
  /// Their memory comes from pool when one is given.
  static ElementPtr create(const ElementSpec& spec, const std::shared_ptr<const void>& keeper,
                           BlockPool* pool = nullptr);
  /// The same for a lone entry, copied first.
  static ElementPtr create(const ElementSpec& spec);
};

}  // namespace pq
