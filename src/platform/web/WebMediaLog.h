#pragma once
/// WebMediaLog: what the page's media did and when (performance.now()), kept on the page as
/// Module.picquizMedia.events, oldest first, for its tests and benchmarks to read: each file
/// fetched ("fetch", with its need), arrived or failed, each question entered and its picture on
/// the display, each prompt handed to the mixer. At most the last few thousand are kept.

#include <string>

namespace pq {

/// Sets the log up on the page (once; later calls do nothing).
void mediaLogStart();
/// Notes what happened to name now; number is a detail of its own (a need, a size, a question).
void mediaNote(const char* what, const std::string& name, double number = 0);
/// The same, at an earlier moment of the page's clock (ms): what a frame did, at the frame's start.
void mediaNoteAt(double at, const char* what, const std::string& name, double number = 0);

}  // namespace pq
