/*
 * Answers a load by the cheapest test that settles it: first the file's stamp, then its text, and
 * only then a parse. The kept file name, text, stamp and layout are replaced together after a
 * parse succeeds, so a failed load leaves the previous layout in the cache.
 */
#include "engine/LayoutCache.h"

#include <sys/stat.h>

#include "core/FileBytes.h"

namespace pq {

bool LayoutCache::FileStamp::operator==(const FileStamp& o) const {
  return known && o.known && device == o.device && inode == o.inode && size == o.size &&
         modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
         changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

LayoutCache::FileStamp LayoutCache::stampOf(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return FileStamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::shared_ptr<const Layout> LayoutCache::load(const std::string& file, std::string* error) {
  // Taken before the read: if the file is written in between, the older stamp is kept and the next
  // call reads it again.
  FileStamp stamp = stampOf(file);
  if (layout_ && file_ == file && stamp == stamp_) return layout_;
  auto text = readFileBytes(file);
  if (!text) {
    if (error) *error = "cannot read " + file;
    return nullptr;
  }
  if (layout_ && file_ == file && text_ == *text) {
    stamp_ = stamp;
    return layout_;
  }
  std::string why;
  auto layout = Layout::parse(*text, &why);
  if (!layout) {
    if (error) *error = file + ": " + why;
    return nullptr;
  }
  file_ = file;
  text_ = std::move(*text);
  stamp_ = stamp;
  layout_ = std::make_shared<const Layout>(std::move(*layout));
  return layout_;
}

}  // namespace pq
