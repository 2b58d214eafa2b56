/*
 * Edits a name and a friend number in memory and redraws both after each accepted key. start loads
 * the values, the wired keys change them, and the owner reads name() and friendNo() when its done
 * callback runs; nothing is saved here.
 */
#include "corner/NameEditor.h"

#include "corner/Overlay.h"
#include "shell/ElementNames.h"
#include "shell/Roster.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {
constexpr int kLetters = 26;
}  // namespace

void NameEditor::start(const std::string& name, int friendNo) {
  name_ = name;
  // A number outside 1 to 4 falls back to 1, because show uses it as an index.
  friend_ = friendNo >= 1 && friendNo <= 4 ? friendNo : 1;
  show();
}

void NameEditor::wire(const void* owner, std::function<void()> done, std::function<void()> cancel) {
  // Key i types the letter 'A' + i, so the key names must stand in alphabetical order.
  for (int i = 0; i < kLetters; ++i)
    overlay::onClick(tc_, names::corner_name_keys[i], owner, [this, i] { letter(static_cast<char>('A' + i)); });
  overlay::onClick(tc_, names::corner_mc_edit_mc_keySpace_btn, owner, [this] { space(); });
  overlay::onClick(tc_, names::corner_mc_edit_mc_keyDel_btn, owner, [this] { erase(); });
  for (int n = 1; n <= 4; ++n) overlay::onClick(tc_, names::corner_friends[n - 1], owner, [this, n] { pickFriend(n); });
  overlay::onClick(tc_, names::corner_mc_edit_mc_done_btn, owner, std::move(done));
  overlay::onClick(tc_, names::corner_mc_edit_mc_cancel_btn, owner, std::move(cancel));
}

void NameEditor::letter(char upper) {
  if (upper < 'A' || upper > 'Z' || name_.size() >= Roster::kMaxName) return;
  // The case follows from what is already typed: the keys A, N, N, space, L give "Ann L".
  const bool wordStart = name_.empty() || name_.back() == ' ';
  name_ += wordStart ? upper : static_cast<char>(upper - 'A' + 'a');
  show();
}

void NameEditor::space() {
  // Refuses a blank at the start or after another blank; one at the end can remain.
  if (name_.empty() || name_.back() == ' ' || name_.size() >= Roster::kMaxName) return;
  name_ += ' ';
  show();
}

void NameEditor::erase() {
  if (!name_.empty()) name_.pop_back();
  show();
}

void NameEditor::pickFriend(int n) {
  if (n < 1 || n > 4) return;
  friend_ = n;
  show();
}

void NameEditor::show() {
  tc_.setText(names::corner_mc_edit_mc_typed_text, name_);
  auto ring = tc_.el(names::corner_mc_edit_mc_friendRing_mc);
  auto picked = tc_.el(names::corner_friends[friend_ - 1]);
  // The ring moves onto the picked friend's position, and stays put if either element is missing.
  if (ring && picked) {
    ring->x = picked->x;
    ring->y = picked->y;
  }
}

}  // namespace pq
