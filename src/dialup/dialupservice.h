#pragma once
// The dial-up service: the phonebook of dial-up connections, their stored
// credentials, dialling and hanging up. Backends: NetworkManager, pppd and
// the demo phonebook.

#include <QString>
#include <QStringList>

namespace chronelle
{

class ShellService;

class DialupService
{
  public:
    virtual ~DialupService() = default;
    // Short name of the backend ("networkmanager", "pppd", "demo").
    virtual QString backendName() const = 0;
    // Phonebook entry names, in the service's order.
    virtual QStringList entries() = 0;
    // Stored user name and password of an entry; false when the entry cannot be read.
    virtual bool entryDialParams(const QString& entry, QString* user, QString* password) = 0;
    // Dials and returns once the line is up (true) or has failed (false). Keeps the
    // windows painted meanwhile; a second call while one is running returns false.
    virtual bool dial(const QString& entry, const QString& user, const QString& password) = 0;
    // Hangs up every active dial-up connection of this service.
    virtual void hangUpAll() = 0;
    // At least one dial-up connection is defined.
    virtual bool isConfigured() = 0;
    // A dial-up connection of this service is up.
    virtual bool isConnected() = 0;
    // The service's own connection editor exists (the "Internet properties" panel).
    virtual bool hasEditor(const ShellService& shell) const = 0;
    // Opens that editor; false when it is missing or could not be started.
    virtual bool openEditor(ShellService& shell) = 0;
};

} // namespace chronelle
