// Fuzz target: arbitrary bytes as a store file, or as its second copy beside a sound store file
// (the first byte chooses). The store service opens it, every key is read, every key written and
// the store flushed; nothing may crash, and the flush must succeed (the data directory itself is
// sound, so a damaged file is set aside and a fresh one written) unless the bytes are a newer
// version's store, which is never written: then the file must be as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

/// The process's own folder, removed when it exits (libFuzzer ends a timed run with exit()).
const fs::path& dataDir() {
  static const fs::path dir = [] {
    // In memory where the machine has it: every input syncs a dozen times.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                                : fs::temp_directory_path();
    std::string pattern = (base / "picquiz-fuzz-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  static const bool removedAtExit = std::atexit([] {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }) == 0;
  (void)removedAtExit;
  return dir;
}

const std::vector<std::string>& gameKeys() {
  namespace k = pq::keys;
  static const std::vector<std::string> all = {
      k::charaClear(1), k::charaClear(2), k::charaClear(3), k::charaClear(4),
      k::kPlayed,       k::kTotalScore,   k::kHighscore,   k::kHighscoreCharactor,
      k::kTennisScore,  k::kNBAScore,     k::kPGAScore,    k::kMLBScore};
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = dataDir();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const bool asCopy = size > 0 && (data[0] & 1);
  if (size > 0) {
    ++data;
    --size;
  }
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    pq::SqliteStoreService service(dir, {}, pq::keys::storeRules());
    const fs::path file = service.pathOf(pq::keys::kStoreName);
    if (asCopy) {
      pq::Store& sound = service.open(pq::keys::kStoreName);
      sound.write(pq::keys::kTotalScore, 6440);
      if (!sound.flush()) std::abort();
    }
    const fs::path target = asCopy ? fs::path(file.string() + ".copy") : file;
    std::ofstream(target, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bool newer = false;
  {
    pq::SqliteStoreService service(dir, {}, pq::keys::storeRules());
    pq::Store& store = service.open(pq::keys::kStoreName);
    double sum = 0;
    for (const auto& [key, value] : store.contents()) sum += value + static_cast<double>(key.size());
    for (const auto& key : gameKeys()) sum += store.read(key).value_or(0);
    for (const auto& key : gameKeys()) store.write(key, 1);
    store.write("fuzzSum", sum);
    newer = store.savedByNewerVersion();
    if (!store.flush() && !newer) {
      std::fprintf(stderr, "fuzz_store: flush failed in a sound directory\n");
      std::abort();
    }
  }
  if (newer) {
    std::ifstream in(dir / (std::string(pq::keys::kStoreName) + ".sqlite"), std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!asCopy && now != bytes) {
      std::fprintf(stderr, "fuzz_store: a newer version's file was written over\n");
      std::abort();
    }
    return 0;
  }
  {
    pq::SqliteStoreService again(dir, {}, pq::keys::storeRules());
    if (again.open(pq::keys::kStoreName).read(pq::keys::kPlayed) != 1.0) {
      std::fprintf(stderr, "fuzz_store: the flushed value did not come back\n");
      std::abort();
    }
  }
  return 0;
}
