#pragma once
#include <array>

namespace zarvell {

constexpr float START_MONEY = 5000.0f;

// The game's variables, every one a Single that is zero at start.
struct GameState {
    float money = 0.0f;
    float tickets_wanted = 0.0f;
    float tickets_made = 0.0f;
    float file_pos = 0.0f;
    std::array<float, 5> ticket_numbers{};
    std::array<float, 5> winning_numbers{};
    float ticket_no = 0.0f;
    float matches = 0.0f;
};

}  // namespace zarvell
