#pragma once
/// ScriptDriver: runs the line-based script language against a game (tests, demos, screenshots).
/// A line that cannot run stops the run with status 2 and a message naming the line.

#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Game.h"

namespace pq {

class ScriptDriver {
 public:
  explicit ScriptDriver(Game& game) : game_(game) {}

  /// Lets ms pass; the headless default advances the virtual clock, a window runs that long in real
  /// time while its game's clock moves by exactly ms.
  std::function<void(long long ms)> wait;
  /// Saves a picture of the window; empty on the headless platform.
  std::function<bool(const std::string& file)> screenshot;
  /// Resizes the window to w x h screen points; empty on the headless platform.
  std::function<bool(int w, int h)> resize;
  /// Adds the backend's own facts (the window's audio) to the `state` line; may be empty.
  std::function<void(nlohmann::json& state)> deviceState;

  /// Runs every line; returns 0, or 2 at the first line that cannot run (message on err).
  int run(std::istream& in, std::ostream& out, std::ostream& err);
  /// Runs one line; on failure says why in *why.
  bool runLine(const std::string& line, std::ostream& out, std::string* why);

  /// The `element` report of a stage path.
  static nlohmann::json elementJson(Stage& stage, const std::string& path);

 private:
  Game& game_;
  std::vector<std::string_view> words_;  ///< storage for a line's words
  /// Whether the layout names path (a few names, asked again and again).
  bool knows(std::string_view path);
  std::vector<std::pair<std::string, bool>> known_;
};

}  // namespace pq
