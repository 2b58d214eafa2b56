#include "platform/sdl/SdlInput.h"

#include "engine/Stage.h"
#include "platform/BasicPlatform.h"

namespace pq {

void SdlInput::setActive(bool active) {
  // Minimizing a window can bring both a minimized and a focus-lost event; the second changes
  // nothing and stops here.
  if (active == active_) return;
  active_ = active;
  if (active) platform_.deliverActivate();
  else platform_.deliverDeactivate();
}

void SdlInput::pointer(Uint32 type, double px, double py, const StageView& view) {
  // Where no design is drawn the pointer is far off the design: a press there reaches nothing, and
  // a finger lifted there releases what it pressed without clicking it.
  constexpr double kNowhere = -1e6;
  std::optional<ViewPoint> at = view.toDesign(px, py);
  double x = at ? at->x : kNowhere, y = at ? at->y : kNowhere;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN) stage_.pointerDown(x, y);
  else if (type == SDL_MOUSEBUTTONUP || type == SDL_FINGERUP) stage_.pointerUp(x, y);
  else stage_.pointerMove(x, y);
}

void SdlInput::key(SDL_Keycode code) {
  // Keys without a match are still delivered, as Key::Other; Escape, for example, is Back only
  // when phone_ is set.
  Key k = Key::Other;
  if (code == SDLK_AC_BACK || (phone_ && code == SDLK_ESCAPE)) k = Key::Back;
  else if (code == SDLK_MENU || (phone_ && code == SDLK_F1)) k = Key::Menu;
  else if (code == SDLK_AC_SEARCH || (phone_ && code == SDLK_F3)) k = Key::Search;
  bool suppressed = platform_.deliverKey(k);
  // A phone's back key leaves the application unless the game keeps it.
  if (k == Key::Back && !suppressed) quit_ = true;
}

void SdlInput::handle(const SDL_Event& ev, const StageView& view, double pointScale) {
  switch (ev.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setActive(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setActive(true);
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          setActive(false);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          setActive(true);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (!ev.key.repeat) key(ev.key.keysym.sym);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events too; their mouse copies are skipped.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      pointer(ev.type, ev.button.x * pointScale, ev.button.y * pointScale, view);
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer(ev.type, ev.motion.x * pointScale, ev.motion.y * pointScale, view);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger plays; others are ignored until it lifts.
      if (ev.type == SDL_FINGERDOWN) {
        if (fingerDown_) break;
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
      } else if (!fingerDown_ || ev.tfinger.fingerId != finger_) {
        break;
      }
      if (ev.type == SDL_FINGERUP) fingerDown_ = false;
      // Finger positions are fractions of the window.
      SDL_Window* w = SDL_GetWindowFromID(ev.tfinger.windowID);
      int ww = 0, wh = 0;
      if (w) SDL_GetWindowSize(w, &ww, &wh);
      pointer(ev.type, ev.tfinger.x * ww * pointScale, ev.tfinger.y * wh * pointScale, view);
      break;
    }
    default:
      break;
  }
}

}  // namespace pq
