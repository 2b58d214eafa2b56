#pragma once
/// WebFetch: files of the site (a path relative to the page, inside the site's folder) fetched when
/// the game asks for them, for what is not packed with the page: question pictures, spoken
/// prompts, sounds. The answer comes later, between handlers, as a callback: the file's bytes, or
/// nothing at all when the fetch failed (missing file, no network and not kept by the service
/// worker), told by a second callback when one is given. A request whose FetchRequest is gone when
/// the answer comes is dropped; one gone before its turn is never sent.
///
/// FetchQueue sends them in order of need, so that on a slow line what is needed now has the line
/// (nearly) to itself: a prompt to be spoken now and the picture of the question on screen go at
/// once, whatever else is under way; what the question may say soon goes while fewer than
/// kAtOnce fetches are under way; what a later question needs goes only when nothing more needed
/// is waiting or under way. Within a need, in the order asked. Requests are sent after the handler
/// that asked (a zero-delay timer of the page), so that every request of one handler is ordered
/// together.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pq {

/// How soon a file is needed, most needed first.
enum class FetchNeed { Now, Shown, Soon, Ahead };

class FetchQueue;

class FetchRequest {
 public:
  using Arrived = std::function<void(const std::uint8_t* bytes, std::size_t size)>;
  using Failed = std::function<void()>;
  FetchRequest(const FetchRequest&) = delete;
  FetchRequest& operator=(const FetchRequest&) = delete;
  ~FetchRequest();

  /// Moves a request that has not been sent yet up to need (never down); a sent one goes on.
  void raise(FetchNeed need);
  bool sent() const;
  const std::string& path() const;

  struct Pending;

 private:
  friend class FetchQueue;
  explicit FetchRequest(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}
  std::shared_ptr<Pending> pending_;
};

class FetchQueue {
 public:
  /// Fetches of what is needed soon, or later, under way at once at most.
  static constexpr int kAtOnce = 2;

  FetchQueue();
  ~FetchQueue();
  FetchQueue(const FetchQueue&) = delete;
  FetchQueue& operator=(const FetchQueue&) = delete;

  /// Asks for path (encoded as a URL relative to the page); arrived runs when it is here, failed
  /// (if any) when it will not come. Either may let the request go.
  std::unique_ptr<FetchRequest> fetch(const std::string& path, FetchNeed need, FetchRequest::Arrived arrived,
                                      FetchRequest::Failed failed = nullptr);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace pq
