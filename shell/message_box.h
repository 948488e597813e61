#pragma once
#include <string>

// A message box with no owner window and an OK button. The text also goes to
// standard error, so a run without a screen still says what happened.
void showMessageBox(const std::string& caption, const std::string& text);

// The game's model-load reporter: the failure on standard error, then the "Error"
// message box.
void reportModelFailureInBox(const std::string& path, const std::string& failure);

inline constexpr char kShutdownErrorCaption[] = "SHUTDOWN ERROR";
inline constexpr char kConfigErrorCaption[] = "WAIT FOR CONFIG ERROR";
