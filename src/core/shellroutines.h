#pragma once
// What the program opens on the desktop through its services: help pages, web
// addresses, the journal and the dial-up service's connection editor. A failure
// is told to the user; `parent` is the window the message belongs to, if any.

#include "core/services.h"

#include <QString>

class QObject;

namespace chronelle
{

// Opens a help page of the resource folder, or tells that it is missing.
void OpenHelpFile(const Services& services, const QString& name, QObject* parent = nullptr);

bool IsValidWebAddress(const QString& address);
// Trims the address in place, then opens it or tells why it cannot.
void OpenWebAddress(const Services& services, QString& address, QObject* window);

// Opens the dial-up service's connection editor, or tells that none exists.
void ShowInternetProperties(const Services& services, QObject* parent = nullptr);

// Opens the journal in the text editor, creating it with its header when missing.
void ShowJournal(const Services& services, QObject* parent);

} // namespace chronelle
