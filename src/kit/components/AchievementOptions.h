#pragma once
// The options of one achievement notification; giveAchievement writes the defaults of
// `_position` and `_timeOnStage` into the caller's record.
#include <optional>
#include <string>
#include <variant>

struct AchievementOptions {
  /// "notification": show `_title` and `_body` and unlock nothing; else unlock the achievement.
  std::optional<std::string> _type;
  /// "up" (default): in from above, resting 10 px below the top; "down": from below.
  std::optional<std::string> _position;
  /// Milliseconds of rest on the stage (default 2000).
  std::optional<double> _timeOnStage;
  /// Scale on both axes (default 0.75).
  std::optional<double> _scale;
  /// x on the root; centred when missing.
  std::optional<double> _x;
  std::optional<std::string> _title, _body;
  /// A notification's icon frame: a number or a label.
  std::optional<std::variant<int, std::string>> _frame;
};
