// A writer process flushes a counter into every key of the store, over and over, and is killed
// with SIGKILL at a random file operation of a random flush (the files stand as that operation
// found them); after each kill the store must hold, in every key, the last counter whose flush was
// reported done or the one in flight, never an older one, never a mix.
// PICQUIZ_CRASH_KILLS sets the number of kills, PICQUIZ_CRASH_SEED the seed (a fixed one by
// default, so that a failure replays; set another to explore).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "store/SqliteStore.h"
#include "support/FaultyVfs.h"
#include "support/StoreFiles.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using test::gameKeys;

// About 3 s on two cores, about 30 s under AddressSanitizer (where each fork costs more).
constexpr long kDefaultKills = 1000;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// One message from the writer; writes of this size to a pipe are atomic.
struct Report {
  char kind;  // 'I': this counter's flush starts; 'F': it returned true; 'E': it returned false
  std::int64_t counter;
};

void send(int fd, char kind, std::int64_t counter) {
  const Report report{kind, counter};
  if (write(fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(4);
}

bool receive(int fd, Report& report) {
  return read(fd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
}

/// Flushes counters from first on; dies at the killAt-th file operation from the start of flush
/// number killFlush (0: the opening of the store).
[[noreturn]] void runWriter(const fs::path& dir, std::int64_t first, int fd, int killFlush, int killAt) {
  test::FaultyVfs vfs("picquiz-crash");
  if (killFlush == 0) vfs.arm(static_cast<std::size_t>(killAt), test::FaultKind::kKill, false);
  SqliteStoreService service(dir, vfs.name());
  Store& store = service.open("saveDava");
  for (std::int64_t counter = first, started = 0;; ++counter) {
    for (std::size_t i = 0; i < gameKeys().size(); ++i) {
      store.write(gameKeys()[i], static_cast<double>(counter + static_cast<std::int64_t>(i)));
    }
    if (++started == killFlush) vfs.arm(static_cast<std::size_t>(killAt), test::FaultKind::kKill, false);
    send(fd, 'I', counter);
    if (!store.flush()) {
      send(fd, 'E', counter);
      _exit(3);
    }
    send(fd, 'F', counter);
  }
}

/// The counter the store holds, or nothing when it is empty; fails the test on a mix.
std::optional<std::int64_t> storedCounter(const fs::path& dir) {
  SqliteStoreService service(dir);
  const auto contents = service.open("saveDava").contents();
  if (contents.empty()) return std::nullopt;
  EXPECT_EQ(contents.size(), gameKeys().size());
  const auto first = contents.find(gameKeys()[0]);
  if (first == contents.end()) {
    ADD_FAILURE() << "the first key is missing";
    return std::nullopt;
  }
  const auto counter = static_cast<std::int64_t>(first->second);
  for (std::size_t i = 0; i < gameKeys().size(); ++i) {
    const auto it = contents.find(gameKeys()[i]);
    const double expected = static_cast<double>(counter + static_cast<std::int64_t>(i));
    if (it == contents.end() || it->second != expected) {
      ADD_FAILURE() << "key " << gameKeys()[i] << " does not belong to counter " << counter;
    }
  }
  return counter;
}

TEST(StoreCrash, KilledWriterLeavesTheLastFlushedOrTheInFlightContents) {
  const long kills = envNumber("PICQUIZ_CRASH_KILLS", kDefaultKills);
  const auto seed = static_cast<std::uint64_t>(envNumber("PICQUIZ_CRASH_SEED", 20270102));
  SCOPED_TRACE("PICQUIZ_CRASH_SEED=" + std::to_string(seed));
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> flushToKill(0, 3);
  // A flush makes about a dozen file operations; a number past its last one lands in the next.
  std::uniform_int_distribution<int> operationToKill(1, 24);

  test::TempDir tmp;
  std::optional<std::int64_t> durable;  // what the store held after the previous kill
  long inFlightKills = 0;
  long inFlightKept = 0;
  for (long round = 0; round < kills; ++round) {
    const int killFlush = flushToKill(rng), killAt = operationToKill(rng);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      runWriter(tmp.path(), (round + 1) * 1'000'000, fds[1], killFlush, killAt);
    }
    close(fds[1]);

    std::optional<std::int64_t> inFlight;
    std::optional<std::int64_t> flushed;
    bool writerFailed = false;
    auto note = [&](const Report& report) {
      if (report.kind == 'I') inFlight = report.counter;
      if (report.kind == 'F') flushed = report.counter;
      if (report.kind == 'E') writerFailed = true;
    };
    Report report{};
    while (receive(fds[0], report)) note(report);  // until the writer dies
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer was to die at operation " << killAt << " of flush " << killFlush << ", kill " << round;
    close(fds[0]);
    ASSERT_FALSE(writerFailed) << "a flush failed without a fault, at kill " << round;

    const std::optional<std::int64_t> before = flushed ? flushed : durable;
    const std::optional<std::int64_t> stored = storedCounter(tmp.path());
    ASSERT_TRUE(stored == before || stored == inFlight)
        << "kill " << round << " (operation " << killAt << " of flush " << killFlush << "): store holds " << (stored ? std::to_string(*stored) : "nothing")
        << ", last flushed " << (before ? std::to_string(*before) : "nothing") << ", in flight "
        << (inFlight ? std::to_string(*inFlight) : "nothing");
    if (inFlight && inFlight != flushed) {
      ++inFlightKills;
      if (stored == inFlight) ++inFlightKept;
    }
    // Nothing set aside, nothing left over: at most a journal that is no longer hot.
    for (const auto& name : test::entries(tmp.path())) {
      ASSERT_TRUE(test::isStoreFileName(name))
          << "kill " << round << " left " << name;
    }
    durable = stored;
  }
  std::cout << kills << " kills, " << inFlightKills << " during a flush (" << inFlightKept
            << " kept the new contents), seed " << seed << "\n";
  EXPECT_TRUE(durable.has_value()) << "no flush ever completed";
}

}  // namespace
}  // namespace pq
