#include "platform/web/WebPage.h"

#include <emscripten.h>

namespace pq {

namespace {

EM_JS(void, picquiz_page_listen, (WebPage* page), {
  var visible = function () { return document.visibilityState === "visible" ? 1 : 0; };
  document.addEventListener("visibilitychange", function () { _picquiz_page_visibility(page, visible()); });
  window.addEventListener("pagehide", function () { _picquiz_page_visibility(page, 0); });
  window.addEventListener("pageshow", function (e) { if (e.persisted) _picquiz_page_visibility(page, visible()); });

  // Chrome skips, on going back, history entries that a page added without the player touching
  // it; so the entry is added (again) at the player's next touch or key when it was last added
  // without one.
  var back = Module.picquizBack = { armed: false, needsGesture: true, presses: 0 };
  var arm = function (withGesture) {
    if (back.armed && !(withGesture && back.needsGesture)) return;
    history.pushState({ picquiz: "back" }, "");
    back.armed = true;
    back.needsGesture = !withGesture;
  };
  ["pointerdown", "touchstart", "keydown"].forEach(function (type) {
    window.addEventListener(type, function () { arm(true); }, { capture: true, passive: true });
  });
  window.addEventListener("popstate", function () {
    if (!back.armed) return;
    back.armed = false;
    back.presses++;
    if (_picquiz_page_back(page)) arm(false);
    else history.back();
  });
  arm(false);
});

EM_JS(int, picquiz_page_visible, (), { return document.visibilityState === "visible" ? 1 : 0; });

EM_JS(void, picquiz_page_first_frame, (), {
  if (typeof picquizFirstFrame === "function") picquizFirstFrame();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void picquiz_page_visibility(WebPage* page, int visible) {
  if (page->onVisibility) page->onVisibility(visible != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE int picquiz_page_back(WebPage* page) { return page->onBack && page->onBack() ? 1 : 0; }

void WebPage::listen() { picquiz_page_listen(this); }

bool WebPage::visible() { return picquiz_page_visible() != 0; }

void WebPage::firstFrameShown() { picquiz_page_first_frame(); }

}  // namespace pq
