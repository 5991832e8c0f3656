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
    // Shows `title` and `text` on the desktop and returns at once, without
    // waiting for the desktop's answer. Without a notification service on the
    // desktop nothing happens.
    virtual void notify(const QString& title, const QString& text) = 0;
};

} // namespace chronelle
