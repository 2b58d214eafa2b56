/*
 * Puts one game together from a platform, a layout and the controller, reports once when progress
 * cannot be saved, and works out the default folders. create checks the layout first and returns
 * null before anything is built if that fails. The saving report follows the current player's
 * store, moving its listener whenever the players change, and the destructor takes the listeners
 * off before the controller goes.
 */
#include "app/Game.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ostream>

#include "platform/SystemEntropy.h"
#include "shell/Players.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/SqliteStore.h"

namespace pq {

std::unique_ptr<Game> Game::create(std::unique_ptr<BasicPlatform> platform, const GameOptions& options, std::string* error) {
  GameAssets fresh;
  return create(std::move(platform), options, error, fresh);
}

std::unique_ptr<Game> Game::create(std::unique_ptr<BasicPlatform> platform, const GameOptions& options, std::string* error,
                                   GameAssets& assets) {
  auto layout = assets.layout(platform->dataRoot(), error);
  if (!layout) return nullptr;
  std::unique_ptr<Game> g(new Game());
  g->platform_ = std::move(platform);
  // --seed replays a game exactly; without it every launch draws a game of its own.
  g->platform_->seed(options.seeded ? options.seed : systemEntropy());
  if (options.arch) g->platform_->setArchitecture(*options.arch);
  // Fetched before the Stage call, which moves layout away: arguments are evaluated in no fixed
  // order, so a nested call could see it null.
  auto screens = assets.screens(layout);
  g->stage_ = std::make_unique<Stage>(std::move(layout), g->platform_->clock(), std::move(screens), assets.names(),
                                       assets.pool());
  g->parts_.records = assets.records();
  g->controller_ = std::make_unique<TagCloud>(*g->platform_, *g->stage_, g->parts_);
  return g;
}

void Game::reportSavingTo(std::ostream& err) {
  // Set before watchSaving, which may write to it at once. Only the address is kept, so err has to
  // outlive the reporting.
  savingLog_ = &err;
  watchSaving();
  // Another player's store from the moment they play.
  controller_->players().changed().add({this, "reportSaving"}, [this] { watchSaving(); });
}

void Game::watchSaving() {
  // The old store is still used here, so it must exist until the players' change has been
  // announced.
  if (saving_) saving_->savingChanged().remove({this, "reportSaving"});
  saving_ = &controller_->store();
  auto report = [this] {
    const std::string problem = saving_->savingProblem();
    // The flag belongs to the game, not the store: after one line, a second player's failing store
    // adds none.
    if (problem.empty() || savingReported_) return;
    savingReported_ = true;
    *savingLog_ << "picquiz: your progress cannot be saved right now: " << problem << std::endl;
  };
  saving_->savingChanged().add({this, "reportSaving"}, report);
  report();
}

Game::~Game() {
  // Both listeners are reached through the controller, so they come off before it is destroyed;
  // the controller goes before the stage it was built on.
  if (saving_) saving_->savingChanged().remove({this, "reportSaving"});
  if (savingLog_) controller_->players().changed().remove({this, "reportSaving"});
  controller_.reset();
  stage_.reset();
}

std::string installedDataRoot() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "share/picquiz";
  std::string exe(buf, static_cast<std::size_t>(n));
  // Cuts two levels: /opt/pq/bin/picquiz gives /opt/pq/bin, then /opt/pq/share/picquiz.
  std::string bin = exe.substr(0, exe.rfind('/'));
  return bin.substr(0, bin.rfind('/')) + "/share/picquiz";
}

std::string defaultStoreDir() {
  // A relative or empty value is passed over, so XDG_DATA_HOME=data falls through to HOME.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/picquiz";
  if (const char* h = std::getenv("HOME"); h && *h == '/') return std::string(h) + "/.local/share/picquiz";
  return ".picquiz";
}

std::unique_ptr<StoreService> deviceStores(const std::string& dataDir) {
  return std::make_unique<SqliteStoreService>(dataDir, std::string(), keys::storeRules());
}

void useDeviceFolders(BasicPlatform& platform, const std::string& dataDir) {
  platform.setFolders(std::make_unique<DiskStoreFolders>(dataDir, keys::storeRules(), platform.stores()));
  platform.exportTo(dataDir);
}

}  // namespace pq
