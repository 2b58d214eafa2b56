/*
 * Runs a menu panel that opens and closes along its figure's steps. The scripts take the
 * controller at step 2, stop and wire the controls at 16, and stop and hide the figure at 31; the
 * resume control plays on from 16 to 31. refresh() runs at all three steps and sets the controls
 * from the controller's state, moving the rows through closeUp(). The sound, voice and motion
 * switches change that state and then set their own off control, so the panel is up to date
 * without another refresh().
 */
#include "panels/MenuPanel.h"

#include <iterator>

#include "engine/Figure.h"
#include "engine/Layout.h"
#include "engine/TextField.h"
#include "panels/RankingPanel.h"
#include "shell/ElementNames.h"
#include "shell/ReadAloud.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

namespace {
constexpr int kTakeParentStep = 2;
constexpr int kOpenStep = 16;
constexpr int kClosedStep = 31;
}  // namespace

MenuPanel::MenuPanel(Figure& panel) : panel_(std::static_pointer_cast<Figure>(panel.shared_from_this())) {}

ElementPtr MenuPanel::part(std::string_view path) const {
  auto panel = panel_.lock();
  return panel ? panel->findPath(names::part(names::menu_mc, path)) : nullptr;
}

void MenuPanel::takeParent(TagCloud& parent) {
  myParent = &parent;
  refresh();
}

void MenuPanel::opened() {
  auto panel = panel_.lock();
  if (!panel) return;
  panel->stop();
  // Step 2 has already refreshed; this second pass takes in what changed during the opening steps.
  refresh();
  // Each listener captures a shared pointer, not the helper's raw this, so the panel object lives
  // as long as they do. The On and Off controls of a switch share one action, which flips the
  // state whichever of them was clicked.
  auto wireClick = [this](std::string_view path, const char* op, void (MenuPanel::*action)()) {
    auto control = part(path);
    if (!control) return;
    control->addListener(PointerKind::Click, {this, op},
                         [self = shared_from_this(), action](const PointerEvent&) { ((*self).*action)(); });
  };
  wireClick(names::menu_mc_backPlay_btn, "backPlayClick", &MenuPanel::backPlayClick);
  wireClick(names::menu_mc_menu_home_btn, "menu_homeClick", &MenuPanel::menu_homeClick);
  wireClick(names::menu_mc_menu_ranking_btn, "menu_rankingClick", &MenuPanel::menu_rankingClick);
  wireClick(names::menu_mc_menu_sound_On_btn, "menu_soundClick", &MenuPanel::menu_soundClick);
  wireClick(names::menu_mc_menu_sound_Off_btn, "menu_soundClick", &MenuPanel::menu_soundClick);
  wireClick(names::menu_mc_menu_voice_On_btn, "menu_voiceClick", &MenuPanel::menu_voiceClick);
  wireClick(names::menu_mc_menu_voice_Off_btn, "menu_voiceClick", &MenuPanel::menu_voiceClick);
  wireClick(names::menu_mc_menu_motion_On_btn, "menu_motionClick", &MenuPanel::menu_motionClick);
  wireClick(names::menu_mc_menu_motion_Off_btn, "menu_motionClick", &MenuPanel::menu_motionClick);
  wireClick(names::menu_mc_menu_corner_btn, "menu_cornerClick", &MenuPanel::menu_cornerClick);
}

void MenuPanel::closed() {
  auto panel = panel_.lock();
  if (!panel) return;
  panel->stop();
  refresh();
  panel->visible = false;
}

void MenuPanel::refresh() {
  if (!myParent) return;
  // Sound on hides the off control; sound off leaves it as it is here, and menu_soundClick() sets
  // it both ways.
  if (myParent->soundOn)
    if (auto off = part(names::menu_mc_menu_sound_Off_btn)) off->visible = false;
  const bool home = !(myParent->atStart || myParent->gaming);
  if (auto control = part(names::menu_mc_menu_home_btn)) control->visible = home;
  closeUp(!home);
  // Something to go back to only once a game has begun.
  if (auto label = part(names::menu_mc_backPlay_btn_resume_text); label && label->kind() == ElementKind::Text)
    static_cast<TextField&>(*label).text = myParent->gaming ? "Keep playing" : "Close";
  if (auto off = part(names::menu_mc_menu_motion_Off_btn)) off->visible = myParent->stage().reducedMotion;
  if (auto off = part(names::menu_mc_menu_voice_Off_btn)) off->visible = !myParent->voice().on();
  // The way into the grown-ups' corner, from the start screen only: never from a game.
  if (auto corner = part(names::menu_mc_menu_corner_btn)) corner->visible = myParent->atStart;
}

// Needs myParent set: refresh(), which calls it, returns early without one.
void MenuPanel::closeUp(bool homeHidden) {
  // The rows below home move up into its place, and the board is the shorter one.
  static constexpr ElementName kBelow[] = {names::menu_mc_menu_ranking_btn, names::menu_mc_menu_sound_On_btn,
                                           names::menu_mc_menu_sound_Off_btn, names::menu_mc_menu_voice_On_btn,
                                           names::menu_mc_menu_voice_Off_btn, names::menu_mc_menu_motion_On_btn,
                                           names::menu_mc_menu_motion_Off_btn};
  const Layout& layout = myParent->stage().layout();
  // The nine entries are looked up again only when the stage hands out another layout object.
  // Indexes 0 and 1 hold the resume and home controls, 2 to 8 the seven rows of kBelow, so a
  // longer kBelow needs a larger closeUpSpecs_.
  if (closeUpLayout_ != &layout) {
    closeUpLayout_ = &layout;
    closeUpSpecs_[0] = layout.find(names::menu_mc_backPlay_btn);
    closeUpSpecs_[1] = layout.find(names::menu_mc_menu_home_btn);
    for (std::size_t i = 0; i < std::size(kBelow); ++i) closeUpSpecs_[2 + i] = layout.find(kBelow[i]);
  }
  const ElementSpec* first = closeUpSpecs_[0];
  const ElementSpec* home = closeUpSpecs_[1];
  if (!first || !home) return;
  // Positions come from the layout, not from a control's current y, so repeated calls do not add
  // up. With resume at y 100, home at 160 and a row at 220, the step is 60 and the row goes to
  // 160; with home shown the step is 0 and the row returns to 220.
  const double step = homeHidden ? home->y - first->y : 0;
  for (std::size_t i = 0; i < std::size(kBelow); ++i) {
    auto control = part(kBelow[i]);
    const ElementSpec* spec = closeUpSpecs_[2 + i];
    if (control && spec) control->y = spec->y - step;
  }
  // At the start the corner's way in takes the row home leaves.
  const bool shortBoard = homeHidden && !myParent->atStart;
  if (auto tall = part(names::menu_mc_menuBoard_mc)) tall->visible = !shortBoard;
  if (auto board = part(names::menu_mc_menuBoardShort_mc)) board->visible = shortBoard;
}

void MenuPanel::backPlayClick() {
  if (auto panel = panel_.lock()) panel->play();
}

void MenuPanel::menu_homeClick() {
  if (!myParent) return;
  myParent->countOn = false;
  if (myParent->atStart) {
    // At once, without the closing animation; the steps stay where they are.
    if (auto panel = panel_.lock()) panel->visible = false;
  } else {
    myParent->showReplayText();
  }
}

void MenuPanel::menu_rankingClick() {
  if (!myParent) return;
  myParent->setVisible(names::ranking_mc, true);
  // The figures are read anew at each click, since the ranking panel's own script fills them only
  // when it runs its second step.
  showRealFigures(*myParent);
}

void MenuPanel::menu_cornerClick() {
  // Tests atStart again although refresh() shows the control only there: the state may have moved
  // on since the last refresh.
  if (!myParent || !myParent->atStart) return;
  // The gate takes the menu's place: the menu closes at once, its steps where they are, as home
  // closes it on the start screen.
  if (auto panel = panel_.lock()) panel->visible = false;
  myParent->openCorner();
}

void MenuPanel::menu_soundClick() {
  if (!myParent) return;
  const bool on = !myParent->soundOn;
  myParent->setSound(on);
  if (auto off = part(names::menu_mc_menu_sound_Off_btn)) off->visible = !on;
}

void MenuPanel::menu_motionClick() {
  if (!myParent) return;
  const bool still = !myParent->stage().reducedMotion;
  myParent->setReducedMotion(still);
  if (auto off = part(names::menu_mc_menu_motion_Off_btn)) off->visible = still;
}

void MenuPanel::menu_voiceClick() {
  if (!myParent) return;
  ReadAloud& voice = myParent->voice();
  voice.setOn(!voice.on());
  // Asks the voice again after setOn(), so the control follows the state the voice reports.
  if (auto off = part(names::menu_mc_menu_voice_Off_btn)) off->visible = !voice.on();
}

void attachMenuPanel(Figure& panel, TagCloud& parent) {
  // The figure's scripts and its controls' listeners own the panel object; the panel holds the
  // figure only weakly, so nothing keeps a dropped figure alive.
  auto menu = std::make_shared<MenuPanel>(panel);
  panel.setScript(kTakeParentStep, [menu, &parent] { menu->takeParent(parent); });
  panel.setScript(kOpenStep, [menu] { menu->opened(); });
  panel.setScript(kClosedStep, [menu] { menu->closed(); });
}

void attachMenuOpener(Element& button, TagCloud& parent) {
  button.addListener(PointerKind::Click, {&parent, "menuOpen"}, [&parent](const PointerEvent&) {
    Figure* menu = parent.figure(names::menu_mc);
    if (!menu) return;
    menu->visible = true;
    // Starting from step 1 matters after home or the corner hid the panel where it stood, such as
    // at step 16: playing on from there would run the closing steps.
    menu->gotoAndPlay(1);
  });
}

}  // namespace pq
