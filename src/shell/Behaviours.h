#pragma once
/// Behaviour attached to layout figures when they are created (their step scripts and wiring).

namespace pq {

class Element;
class Figure;
class TagCloud;

void attachMenuPanel(Figure& panel, TagCloud& parent);
/// The menu button on every screen but the splash: shows the menu panel and runs its steps from the first.
void attachMenuOpener(Element& button, TagCloud& parent);
void attachRankingPanel(Figure& panel, TagCloud& parent);
void attachExitDialog(Figure& dialog, TagCloud& parent);
void attachReplayDialog(Figure& dialog, TagCloud& parent);
void attachTutorialStep1(Figure& panel, TagCloud& parent);
void attachHatNotice(Figure& notice, TagCloud& parent);
void attachAwardList(Figure& list, TagCloud& parent);
/// King figures ("king01_mc".."king04_mc"): the cup rule at every first step.
void attachKingFigure(Figure& king, TagCloud& parent, int character);

}  // namespace pq
