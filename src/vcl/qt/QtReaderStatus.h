// Whether a screen reader listens to the game, whenever it starts: the desktop's status followed
// for as long as the game runs (QtReaderStatus.cpp).
#pragma once

#include <functional>

namespace vcl::qt {

// Before the application is made: the toolkit's screen reader bridge is told to join the
// desktop's accessibility bus whenever there is one, at start or later, where the player's
// session has a session bus. (It starts none itself.)
void PrepareScreenReaderBridge(bool sessionBus);

// Once the application is made: the desktop's screen reader status is asked for, then followed.
void FollowScreenReaderStatus();

// Whether a screen reader listens: the desktop says one is on, or the player had the bridge
// forced on before the game started.
bool ScreenReaderListens();

// Runs `start`, which starts another program, in the environment the player gave the game; its
// answer.
bool StartedAsThePlayerWould(const std::function<bool()>& start);

} // namespace vcl::qt
