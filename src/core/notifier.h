#pragma once
// Notifications on the desktop: short messages that appear and go away by
// themselves, for what happens while the counter window may be out of sight.

#include <QString>

#include <functional>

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
    // The same with one action offered (its label, as "Prolonger de 15 minutes"):
    // `chosen` runs if the user chooses it. A desktop without actions shows the
    // notification alone; by default, the notification alone.
    virtual void notifyWithAction(const QString& title, const QString& text, bool critical,
                                  const QString& action, std::function<void()> chosen)
    {
        Q_UNUSED(action)
        Q_UNUSED(chosen)
        notify(title, text, critical);
    }
};

} // namespace chronelle
