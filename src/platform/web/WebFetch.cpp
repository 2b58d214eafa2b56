#include "platform/web/WebFetch.h"

#include <emscripten.h>

#include <cstdlib>

namespace pq {

struct FetchRequest::Pending {
  Arrived arrived;
  Failed failed;
};

namespace {

// The fetch holds a heap token pointing weakly at its request, so a request that went lets the
// late file fall on the floor.
using Token = std::weak_ptr<FetchRequest::Pending>;

EM_JS(void, picquiz_fetch, (const char* path, Token* token), {
  var url = encodeURI(UTF8ToString(path));
  fetch(url).then(function (r) {
    if (!r.ok) throw new Error(r.status);
    return r.arrayBuffer();
  }).then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    var at = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    _picquiz_fetch_arrived(token, at, bytes.length, 1);  // takes the bytes
  }).catch(function () {
    _picquiz_fetch_arrived(token, 0, 0, 0);
  });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void picquiz_fetch_arrived(Token* token, std::uint8_t* bytes, int size, int ok) {
  std::shared_ptr<FetchRequest::Pending> pending = token->lock();
  delete token;
  // Taken out first: the callback may let its request go, and each runs once.
  if (pending && ok && pending->arrived) {
    auto arrived = std::move(pending->arrived);
    arrived(bytes, static_cast<std::size_t>(size));
  } else if (pending && !ok && pending->failed) {
    auto failed = std::move(pending->failed);
    failed();
  }
  std::free(bytes);
}

FetchRequest::FetchRequest(const std::string& path, Arrived arrived, Failed failed)
    : pending_(std::make_shared<Pending>(Pending{std::move(arrived), std::move(failed)})) {
  picquiz_fetch(path.c_str(), new Token(pending_));
}

FetchRequest::~FetchRequest() = default;

}  // namespace pq
