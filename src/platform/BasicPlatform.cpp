#include "platform/BasicPlatform.h"

#include <cstdio>
#include <fstream>

#include "engine/Element.h"
#include "platform/DeviceArchitecture.h"
#include "platform/OfflineAdExtension.h"

namespace pq {

BasicPlatform::BasicPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate)
    : dataRoot_(std::move(dataRoot)),
      stores_(std::move(stores)),
      folders_(std::make_unique<MemoryStoreFolders>(*stores_)),
      ads_(std::make_unique<OfflineAdExtension>()),
      clock_(frameRate) {
  folders_->lookOncePerMoment(&clock_);
}

void BasicPlatform::setFolders(std::unique_ptr<StoreFolders> folders) {
  folders_->lookOncePerMoment(nullptr);
  folders_ = std::move(folders);
  folders_->lookOncePerMoment(&clock_);
}

const std::string& BasicPlatform::architecture() const {
  // Asked of the device only when the game asks and no one has said: a program that makes many
  // games can tell each the answer it found once.
  if (!architecture_) architecture_ = deviceArchitecture();
  return *architecture_;
}

// The clock goes before the stores (every folder's), which try once more to save as they go.
BasicPlatform::~BasicPlatform() { folders_->lookOncePerMoment(nullptr); }

std::string BasicPlatform::resolve(const std::string& rel) const {
  // Paths come from the game's own data, but never let one climb out of the data folder.
  if (rel.empty() || rel.front() == '/' || rel.find("..") != std::string::npos || rel.find('\0') != std::string::npos)
    return {};
  return dataRoot_ + "/" + rel;
}

void BasicPlatform::playPrompts(const std::vector<std::string>& texts) {
  lastPrompt_ = texts;
  ++promptsAsked_;
  said_.insert(said_.end(), texts.begin(), texts.end());
  endPromptIn(promptLengthMs(texts));
}

void BasicPlatform::stopPrompt() {
  ++promptStops_;
  dropPromptEnd();
}

std::int64_t BasicPlatform::promptLengthMs(const std::vector<std::string>& texts) {
  std::int64_t ms = 0;
  for (const auto& t : texts)
    if (!t.empty()) ms += 220 + 54 * static_cast<std::int64_t>(t.size());
  return ms;
}

void BasicPlatform::endPromptIn(std::int64_t ms) {
  dropPromptEnd();
  promptEnd_ = clock_.delay(ms, [this] {
    promptEnd_ = 0;
    promptEnded_.dispatch();
  }, this);
}

void BasicPlatform::dropPromptEnd() {
  if (promptEnd_) clock_.cancel(promptEnd_);
  promptEnd_ = 0;
}

void BasicPlatform::startReveal(Element& target, int durationMs, int startPoint) {
  target.reveal = Reveal{clock_.now(), durationMs, startPoint};
}

namespace {

// 53 random bits scaled into [0, 1): never 1, unlike some generate_canonical implementations.
double unit(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

}  // namespace

double BasicPlatform::random() { return unit(rng_()); }

std::optional<double> BasicPlatform::randomAhead(std::size_t skip) const {
  if (!lookAhead_) return std::nullopt;
  std::mt19937_64 copy = rng_;  // the stream itself is left as it is
  copy.discard(skip);
  return unit(copy());
}

std::optional<std::string> BasicPlatform::exportFile(const std::string& name, const std::string& contents) {
  if (exportDir_.empty() || name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return std::nullopt;
  const std::string path = exportDir_ + "/" + name;
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return std::nullopt;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.flush();
    if (!out) return std::nullopt;
  }
  // Whole or not at all: a reader never finds half a file under the name.
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    return std::nullopt;
  }
  return path;
}

bool BasicPlatform::deliverKey(Key key) {
  KeyEvent ev{key, false};
  keyDown_.dispatch(ev);
  return ev.defaultPrevented;
}

}  // namespace pq
