/*
 * Keeps a list of timed media events on the page's Module object, where both the C++ functions
 * here and the page's own scripts add to it through one shared function.
 */
#include "platform/web/WebMediaLog.h"

#include <emscripten.h>

namespace pq {

namespace {

EM_JS(void, picquiz_media_log_start, (), {
  if (Module.picquizMedia) return;
  var media = Module.picquizMedia = { events: [] };
  Module.picquizMediaNote = function (what, name, number, at) {
    // At 4000 events the oldest 1000 go in one cut, leaving 3000 before the new one is added.
    if (media.events.length >= 4000) media.events.splice(0, 1000);
    media.events.push({ what: what, name: name, number: number, at: at === undefined ? performance.now() : at });
  };
});

// A negative time stands for now.
EM_JS(void, picquiz_media_note, (const char* what, const char* name, double number, double at), {
  if (Module.picquizMediaNote) Module.picquizMediaNote(UTF8ToString(what), UTF8ToString(name), number, at < 0 ? undefined : at);
});

}  // namespace

void mediaLogStart() { picquiz_media_log_start(); }

void mediaNote(const char* what, const std::string& name, double number) { picquiz_media_note(what, name.c_str(), number, -1); }

void mediaNoteAt(double at, const char* what, const std::string& name, double number) {
  picquiz_media_note(what, name.c_str(), number, at);
}

}  // namespace pq
