// Links against picquiz_store alone: a value written, flushed and read back from an SQLite store.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "store/SqliteStore.h"

int main() {
  std::string dir = (std::filesystem::temp_directory_path() / "picquiz-link-store.XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  int result = 1;
  {
    pq::SqliteStoreService stores(dir);
    pq::Store& s = stores.open("linkCheck");
    s.write("k", 3);
    s.flush();
    pq::SqliteStoreService again(dir);
    auto v = again.open("linkCheck").read("k");
    result = v && *v == 3 ? 0 : 1;
  }
  std::filesystem::remove_all(dir);
  return result;
}
