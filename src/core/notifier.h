#pragma once
// Notifications on the desktop: short messages that appear and go away by
// themselves, for what happens while the counter window may be out of sight.

#include <QString>

namespace chronelle
{

class Notifier
{
  public:
    virtual ~Notifier() = default;
    // Shows `title` (the summary) and `text` on the desktop and returns at once,
    // without waiting for the desktop's answer; `critical` asks the desktop to
    // keep it in sight. Without a notification service nothing happens.
    virtual void notify(const QString& title, const QString& text, bool critical = false) = 0;
};

} // namespace chronelle
