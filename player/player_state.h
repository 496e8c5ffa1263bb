// player_state.h — what the pimber is doing; it picks the animation and the glass-hit rule.
#pragma once

enum class PlayerState { Running, Boosting, Gliding, Tumbling, Flipping };
