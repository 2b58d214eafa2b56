#pragma once
/// The `state` report: every controller field, the platform's state and the stored key-values, as
/// one JSON object (the script driver's `state` line; tests compare it).

#include <nlohmann/json.hpp>

namespace pq {

class Game;

nlohmann::json stateJson(Game& game);

}  // namespace pq
