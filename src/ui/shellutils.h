#pragma once
// Shared routines through which windows reach the desktop: help pages, web
// addresses, the connection editor and window placement.

#include "core/paths.h"
#include "core/services.h"

#include <QString>

class QWidget;

namespace chronelle
{

// Opens a help page of the resource folder, or tells that it is missing.
void OpenHelpFile(const Services& services, const QString& name, QWidget* parent = nullptr);

bool IsValidWebAddress(const QString& address);
// Trims the address in place, then opens it or tells why it cannot.
void OpenWebAddress(const Services& services, QString& address, QWidget* window);

// Opens the dial-up service's connection editor, or tells that none exists.
void ShowInternetProperties(const Services& services, QWidget* parent = nullptr);

// Centres the window (its outer frame) on the screen.
void CenterOnScreen(QWidget* window, const ScreenService& screen);
// Puts the window above all others (on) or back among them.
void SetWindowTopmost(QWidget* window, bool on);

// Opens the journal in the text editor, creating it with its header when missing.
void ShowJournal(const Services& services, QWidget* parent);

} // namespace chronelle
