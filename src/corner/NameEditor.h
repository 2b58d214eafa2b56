#pragma once
/// The corner's name page: a name typed on the on-screen keyboard (each word begins with a capital
/// letter, the rest are small) and a friend picked to stand for the player.

#include <functional>
#include <string>

namespace pq {

class TagCloud;

class NameEditor {
 public:
  explicit NameEditor(TagCloud& tc) : tc_(tc) {}

  /// Shows name and friend as they start.
  void start(const std::string& name, int friendNo);
  /// Wires the keys and friends; done and cancel are the page's two ways out.
  void wire(const void* owner, std::function<void()> done, std::function<void()> cancel);

  /// A letter key, 'A' to 'Z'.
  void letter(char upper);
  void space();
  void erase();
  void pickFriend(int n);

  const std::string& name() const { return name_; }
  int friendNo() const { return friend_; }

 private:
  void show();
  TagCloud& tc_;
  std::string name_;
  int friend_ = 1;
};

}  // namespace pq
