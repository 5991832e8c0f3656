#pragma once
// Shared routines through which windows reach the desktop: folders, help pages,
// web addresses, the connection editor, window placement and the autostart entry.

#include "services.h"

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace chronelle
{

inline const QString kTitle = QStringLiteral("Chronelle");
// Lines of a message are joined with CR LF.
QString lines(const QStringList& parts);

// The per-user data folder ($CHRONELLE_HOME, else $XDG_DATA_HOME/chronelle/),
// created when missing, always ending with "/".
QString ProgramFolder();
// The read-only folder of help pages installed with the program, ending with "/".
QString ResourceFolder();
// Path of the journal in the data folder.
QString JournalPath();

bool FileExists(const QString& path);
// True when files can be created and replaced in the folder.
bool FolderIsWritable(const QString& folder);

// Opens a help page of the resource folder, or tells that it is missing.
void OpenHelpFile(const Services& services, const QString& name, QWidget* parent = nullptr);

bool IsValidWebAddress(const QString& address);
// Trims the address in place, then opens it or tells why it cannot.
void OpenWebAddress(const Services& services, QString& address, QWidget* window);

// Opens the dial-up service's connection editor, or tells that none exists.
void ShowInternetProperties(const Services& services, QWidget* parent = nullptr);

// Where a window whose outer frame (title bar included) is `frame` opens, given
// the screens' available areas: where it is when it lies wholly on one of them,
// else moved inside the nearest one (the one it covers most, else the closest),
// its top-left corner kept on that screen when the window is larger than it.
QPoint placeOnScreen(const QRect& frame, const QList<QRect>& areas);
// The window's outer frame; before the window manager has framed a titled window,
// its title bar and borders are estimated from the style.
QRect outerFrame(const QWidget* window);
// The available areas of the desktop's screens, the primary screen first.
QList<QRect> desktopAreas();
// Moves the window's outer frame to `wanted`, or to the nearest place wholly on a
// screen; later changes of the screens bring it back on them in the same way.
void MoveOnScreen(QWidget* window, const QPoint& wanted, const ScreenService& screen);
// Centres the window (its outer frame) on the primary screen, kept wholly on it.
void CenterOnScreen(QWidget* window, const ScreenService& screen);
// Puts the window above all others (on) or back among them.
void SetWindowTopmost(QWidget* window, bool on);

// The start-with-login entry. Root and key are those of the login "Run" list;
// the value name becomes the autostart file name and the data its command.
inline const QString kHkeyCurrentUser = QStringLiteral("HKEY_CURRENT_USER");
inline const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
inline const QString kRunValueName = QStringLiteral("Chronelle");
bool SetRegistryString(const QString& root, const QString& keyPath, const QString& valueName,
                       const QString& data);
bool DeleteRegistryValue(const QString& root, const QString& keyPath, const QString& valueName);
// Where SetRegistryString puts the entry of a value name of the Run key.
QString autostartEntryPath(const QString& valueName);
// The executable the autostart entry starts: "chronelle" in the program's own folder.
QString programExecutablePath();
// A program path as one argument of a desktop entry's Exec key.
QString desktopExecQuote(const QString& program);

} // namespace chronelle
