#pragma once
/// WebFetch: a file of the site (a path relative to the page, inside the site's folder) fetched
/// when the game asks for it, for what is not packed with the page: question pictures, and any
/// later media fetched on demand. The answer comes later, between handlers, as a callback: the
/// file's bytes, or nothing at all when the fetch failed (missing file, no network and not kept by
/// the service worker), told by a second callback when one is given. A request whose FetchRequest
/// is gone when the answer comes is dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pq {

class FetchRequest {
 public:
  using Arrived = std::function<void(const std::uint8_t* bytes, std::size_t size)>;
  using Failed = std::function<void()>;
  /// Starts fetching path (encoded as a URL relative to the page); arrived runs when it is here,
  /// failed (if any) when it will not come. Either may let the request go.
  FetchRequest(const std::string& path, Arrived arrived, Failed failed = nullptr);
  ~FetchRequest();
  FetchRequest(const FetchRequest&) = delete;
  FetchRequest& operator=(const FetchRequest&) = delete;

  struct Pending;

 private:
  std::shared_ptr<Pending> pending_;
};

}  // namespace pq
