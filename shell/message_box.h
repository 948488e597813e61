#pragma once
#include <string>

// A message box with no owner window and an OK button. The text also goes to
// standard error, so a run without a screen still says what happened.
void showMessageBox(const std::string& caption, const std::string& text);

inline constexpr char kShutdownErrorCaption[] = "SHUTDOWN ERROR";
inline constexpr char kConfigErrorCaption[] = "WAIT FOR CONFIG ERROR";
