#pragma once
/// The splash screen (no identifier): show-all scaling, the two dialogs hidden, and the start
/// screen 1000 ms later.

#include "shell/Screen.h"

namespace pq {

class TagCloud;

class SplashScreen final : public Screen {
 public:
  explicit SplashScreen(TagCloud& tc) : tc_(tc) {}
  void enter() override;

 private:
  TagCloud& tc_;
};

}  // namespace pq
