/*
 * Sends requests for site files to the browser's fetch in order of need. Asking or raising only
 * changes the line and plans a zero-delay timer; the kick it runs sorts what still waits, sends
 * what the limits allow and counts it by need. Each answer comes back through
 * picquiz_fetch_arrived, which lowers that count, plans another kick if anything waits and then
 * runs the request's callback. The State is shared by the queue, planned kicks and fetches under
 * way, so it can outlive the FetchQueue; the line holds requests weakly, so letting a FetchRequest
 * go takes it out.
 */
#include "platform/web/WebFetch.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/web/WebMediaLog.h"

namespace pq {

struct FetchRequest::Pending {
  std::weak_ptr<FetchQueue::State> queue;
  std::string path;
  FetchNeed need = FetchNeed::Soon;
  std::uint64_t order = 0;  ///< when it was asked, among its need
  bool sent = false;
  Arrived arrived;
  Failed failed;
};

struct FetchQueue::State {
  std::vector<std::weak_ptr<FetchRequest::Pending>> waiting;
  std::array<int, 4> underWay{};  ///< by need
  std::uint64_t asked = 0;
  // Keeps one timer pending at most; kick clears it first, so whatever is asked later plans a new
  // one.
  bool kickPlanned = false;
};

namespace {

using Pending = FetchRequest::Pending;
using State = FetchQueue::State;

/// What a fetch under way holds: the queue's state (for its count) and, weakly, its request, so a
/// request that went lets the late file fall on the floor.
struct Token {
  std::shared_ptr<State> state;
  std::weak_ptr<Pending> pending;
  // The need counted at sending, kept here so that the answer lowers the same slot of underWay.
  FetchNeed need;
};

EM_JS(void, picquiz_fetch, (const char* path, Token* token, int need), {
  var url = encodeURI(UTF8ToString(path));
  var log = Module.picquizMediaNote;
  if (log) log("fetch", url, need);
  fetch(url).then(function (r) {
    // fetch resolves even for a 404, so a bad status is thrown to reach the catch below.
    if (!r.ok) throw new Error(r.status);
    return r.arrayBuffer();
  }).then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    // At least one byte, so an empty file still gets a block of its own; HEAPU8 is read only
    // afterwards, since _malloc may grow the memory and replace that view.
    var at = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    if (log) log("arrived", url, bytes.length);
    // The game's frames, asleep on a still display, wake for what it asked for.
    if (Module.picquizLoop) Module.picquizLoop.wake();
    _picquiz_fetch_arrived(token, at, bytes.length, 1);  // takes the bytes
  }).catch(function () {
    if (log) log("failed", url, 0);
    if (Module.picquizLoop) Module.picquizLoop.wake();
    _picquiz_fetch_arrived(token, 0, 0, 0);
  });
});

void planKick(const std::shared_ptr<State>& state);

void kick(State& s, const std::shared_ptr<State>& self) {
  s.kickPlanned = false;
  std::vector<std::shared_ptr<Pending>> live;
  for (const auto& w : s.waiting)
    if (auto p = w.lock(); p && !p->sent) live.push_back(std::move(p));
  std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
    return a->need != b->need ? a->need < b->need : a->order < b->order;
  });
  auto count = [&s](FetchNeed from, FetchNeed to) {
    int n = 0;
    for (int k = int(from); k <= int(to); ++k) n += s.underWay[std::size_t(k)];
    return n;
  };
  bool moreNeededWaits = false;
  // Counts are taken afresh for each request, as those sent earlier in this loop add to them. With
  // nothing under way and Shown, Soon, Soon, Ahead in line, Shown and the first Soon go, the
  // second Soon finds 2 under way and waits, and that holds Ahead back too.
  for (const auto& p : live) {
    const int all = count(FetchNeed::Now, FetchNeed::Ahead);
    bool go = false;
    switch (p->need) {
      case FetchNeed::Now:
      case FetchNeed::Shown:
        go = true;
        break;
      case FetchNeed::Soon:
        go = all < FetchQueue::kAtOnce;
        break;
      case FetchNeed::Ahead:
        go = !moreNeededWaits && count(FetchNeed::Now, FetchNeed::Soon) == 0 && all < FetchQueue::kAtOnce;
        break;
    }
    if (!go) {
      moreNeededWaits = moreNeededWaits || p->need != FetchNeed::Ahead;
      continue;
    }
    p->sent = true;
    ++s.underWay[std::size_t(p->need)];
    picquiz_fetch(p->path.c_str(), new Token{self, p, p->need}, int(p->need));
  }
  // Only what has not been sent stays in line.
  s.waiting.erase(std::remove_if(s.waiting.begin(), s.waiting.end(),
                                 [](const std::weak_ptr<Pending>& w) {
                                   auto p = w.lock();
                                   return !p || p->sent;
                                 }),
                  s.waiting.end());
}

void picquiz_fetch_kick(void* arg) {
  auto* held = static_cast<std::shared_ptr<State>*>(arg);
  std::shared_ptr<State> state = std::move(*held);
  delete held;
  kick(*state, state);
}

void planKick(const std::shared_ptr<State>& state) {
  if (state->kickPlanned) return;
  state->kickPlanned = true;
  emscripten_async_call(picquiz_fetch_kick, new std::shared_ptr<State>(state), 0);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void picquiz_fetch_arrived(Token* token, std::uint8_t* bytes, int size, int ok) {
  // Moved out before the token is deleted, so the State lasts to the end of this call even if the
  // queue has gone.
  std::shared_ptr<State> state = std::move(token->state);
  std::shared_ptr<Pending> pending = token->pending.lock();
  --state->underWay[std::size_t(token->need)];
  delete token;
  // The line moves on whatever the callbacks do.
  if (!state->waiting.empty()) planKick(state);
  // Taken out first: the callback may let its request go, and each runs once.
  if (pending && ok && pending->arrived) {
    auto arrived = std::move(pending->arrived);
    arrived(bytes, static_cast<std::size_t>(size));
  } else if (pending && !ok && pending->failed) {
    auto failed = std::move(pending->failed);
    failed();
  }
  // The bytes are freed once the callback returns, so it must copy what it wants to keep; after a
  // failure this is a null pointer, which free ignores.
  std::free(bytes);
}

FetchRequest::~FetchRequest() = default;

void FetchRequest::raise(FetchNeed need) {
  // A smaller value is more needed, so an equal or larger one changes nothing.
  if (pending_->sent || need >= pending_->need) return;
  pending_->need = need;
  if (auto queue = pending_->queue.lock()) planKick(queue);
}

bool FetchRequest::sent() const { return pending_->sent; }

const std::string& FetchRequest::path() const { return pending_->path; }

FetchQueue::FetchQueue() : state_(std::make_shared<State>()) { mediaLogStart(); }

FetchQueue::~FetchQueue() = default;

std::unique_ptr<FetchRequest> FetchQueue::fetch(const std::string& path, FetchNeed need, FetchRequest::Arrived arrived,
                                                FetchRequest::Failed failed) {
  auto pending = std::make_shared<Pending>();
  pending->queue = state_;
  pending->path = path;
  pending->need = need;
  pending->order = state_->asked++;
  pending->arrived = std::move(arrived);
  pending->failed = std::move(failed);
  state_->waiting.push_back(pending);
  planKick(state_);
  return std::unique_ptr<FetchRequest>(new FetchRequest(std::move(pending)));
}

}  // namespace pq
