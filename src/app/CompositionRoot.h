#pragma once
/// CompositionRoot: where the game is put together. It gives the controller every screen of the
/// shell, the quiz and the progress rooms, the behaviour of the layout's figures (panels, dialogs,
/// the tutorial, the hat notice, the award list, the king figures) and the question banks.

#include <memory>

#include "shell/GameParts.h"

namespace pq {

class AwardScreen;
class DecodedRecords;
class CharactorScreen;
class Corner;
class EndScreen;
class FailureScreen;
class GameScreen;
class SplashScreen;
class StartScreen;
class SuccessScreen;

class CompositionRoot final : public GameParts {
 public:
  void addScreens(TagCloud& tc) override;
  void elementCreated(Element& e, TagCloud& tc) override;
  std::unique_ptr<QuestionBank> makeBank(std::string_view key) override;
  /// The corner's gate (the corner, made at the first opening, is kept for the run).
  void openCorner(TagCloud& tc) override;
  CompositionRoot();
  ~CompositionRoot() override;

  /// Records other games of the same owner decoded, read by the game screen; null for none.
  std::shared_ptr<DecodedRecords> records;

  // The screens, owned by the controller once addScreens has run.
  SplashScreen* splash = nullptr;
  StartScreen* start = nullptr;
  CharactorScreen* charactor = nullptr;
  GameScreen* game = nullptr;
  SuccessScreen* success = nullptr;
  FailureScreen* failure = nullptr;
  EndScreen* end = nullptr;
  AwardScreen* award = nullptr;
  /// The grown-ups' corner, once opened.
  std::unique_ptr<Corner> corner;
};

}  // namespace pq
