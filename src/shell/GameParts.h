#pragma once
/// GameParts: what the rooms above the shell (quiz, progress, panels, wired together by the app) give
/// the controller, which cannot name them: its screens, the behaviour of the layout's figures and
/// the question banks.

#include <memory>
#include <string_view>

namespace pq {

class Element;
class QuestionBank;
class TagCloud;

class GameParts {
 public:
  virtual ~GameParts() = default;
  /// Builds every screen on the controller (TagCloud::addScreen), once, while it is constructed.
  virtual void addScreens(TagCloud& tc) = 0;
  /// Attaches behaviour (step scripts, wiring) to an element just made from the layout, before its
  /// figure's first step runs.
  virtual void elementCreated(Element& e, TagCloud& tc) = 0;
  /// A new bank for a category key; nothing for a key that names no bank.
  virtual std::unique_ptr<QuestionBank> makeBank(std::string_view key) = 0;
  /// Opens the grown-ups' corner over the start screen (its gate first); a game without one
  /// opens nothing.
  virtual void openCorner(TagCloud&) {}
};

}  // namespace pq
