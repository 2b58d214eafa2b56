#pragma once
/// WebPictures: the question pictures, fetched from the site for the question on screen or, ahead,
/// for the one after it. A picture fetched ahead is kept (its file's bytes) until its question asks
/// for it; one asked for while its fetch is under way waits for that fetch (moved up to the
/// picture on screen's need when it has not been sent). A picture that cannot be fetched (no
/// network and not kept offline, or not on the site) comes as the picture-missing sign, so the
/// question shows why it has no picture instead of a blank. Pictures are decoded by the browser,
/// away from the page's thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pq {

class Bitmap;
class FetchQueue;
class FetchRequest;
class SdlPlatform;

class WebPictures {
 public:
  using Done = std::function<void(std::shared_ptr<Bitmap>)>;
  /// A load's hold on its completion: letting it go drops the completion (the question was
  /// answered before its picture came).
  using Hold = std::shared_ptr<Done>;

  WebPictures(SdlPlatform& platform, FetchQueue& queue);
  ~WebPictures();
  WebPictures(const WebPictures&) = delete;
  WebPictures& operator=(const WebPictures&) = delete;

  /// The picture at rel (relative to the site) for the question on screen: done runs once it is
  /// here and decoded (an event of its own), while the hold lives.
  Hold load(const std::string& rel, Done done);
  /// Fetches rel for a later question, after what is needed now; pictures fetched ahead before
  /// and not asked for are let go.
  void ahead(const std::string& rel);

 private:
  struct Entry {
    std::unique_ptr<FetchRequest> request;
    std::vector<std::weak_ptr<Done>> waiting;
    std::vector<unsigned char> bytes;  ///< the file, once here and not yet asked for
    bool here = false;
  };
  void fetch(const std::string& rel, Entry& entry, bool forNow);
  void arrived(const std::string& rel, const unsigned char* bytes, std::size_t size);
  void failed(const std::string& rel);
  /// Completes a load with bytes (a picture file), or with the sign when there are none.
  void complete(const std::string& rel, const Hold& hold, const unsigned char* bytes, std::size_t size);

  SdlPlatform& platform_;
  FetchQueue& queue_;
  std::map<std::string, Entry> entries_;
};

/// The picture-missing sign: an SVG drawing at a question picture's own size (640 x 464): a
/// picture card, faded, with a cloud struck through. No words: the players may not read yet.
const std::string& missingPictureSvg();

}  // namespace pq
