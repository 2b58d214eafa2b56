#pragma once
/// Where the browser build keeps things in its in-memory file system.

namespace pq::web {

/// The packed installed files (assets/, fonts/); pictures are fetched from the site instead.
inline constexpr const char* kDataRoot = "/game";
/// The subset fonts packed with the page.
inline constexpr const char* kFontDir = "/game/fonts";
/// The store folder, mirrored to IndexedDB (WebStoreService).
inline constexpr const char* kStoreDir = "/store";
/// Where the folder another tab saved is put before it is brought into the store folder.
inline constexpr const char* kIncomingDir = "/store-incoming";

}  // namespace pq::web
