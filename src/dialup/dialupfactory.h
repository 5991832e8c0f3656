#pragma once
#include "core/dialupservice.h"

#include <functional>
#include <memory>

namespace chronelle
{

class SettingsStore;

enum class DialupBackend { NetworkManager, Pppd, Demo };

// The backend for a requested name ("networkmanager", "pppd", "demo"); any other
// value, empty included, detects: NetworkManager when it answers, else pppd when
// it has peers, else the demo phonebook. The probes run only when needed.
DialupBackend chooseDialupBackend(const QString& requested,
                                  const std::function<bool()>& networkManagerAnswers,
                                  const std::function<bool()>& pppdHasPeers);
QString dialupBackendName(DialupBackend backend);

// NetworkManager profile types to list: the dial-up types, widened by
// $CHRONELLE_NM_TYPES, else by the setting "types" of the group "networkmanager".
QStringList networkManagerTypesFor(const SettingsStore& settings);

// The backend detected without waiting: whether NetworkManager answers is
// asked when the service is made, and until the answer the service is not
// ready (isReady() false, no entries, no line; ready() follows). Then the
// backend is chosen as chooseDialupBackend() does and made, and every call
// goes to it.
class DetectedDialup : public DialupService
{
    Q_OBJECT
  public:
    // Asks whether NetworkManager answers; the answer comes to the function
    // given, at most once, while `context` lives.
    using Ask = std::function<void(QObject* context, std::function<void(bool)> answered)>;
    using Make = std::function<std::unique_ptr<DialupService>(DialupBackend)>;
    DetectedDialup(const Ask& ask, std::function<bool()> pppdHasPeers, Make make,
                   QObject* parent = nullptr);
    ~DetectedDialup() override;

    // The backend chosen; null while the question waits.
    DialupService* backend() const { return m_backend.get(); }

    QString backendName() const override;
    bool isReady() const override;
    QStringList entries() override;
    bool entryDialParams(const QString& entry, QString* user, QString* password) override;
    void startDial(const QString& entry, const QString& user, const QString& password) override;
    void startHangUp() override;
    void startHangUpLine(const QString& entry) override;
    bool isConfigured() override;
    bool isConnected() override;
    QString connectedEntry() override;
    bool hasEditor(const ShellService& shell) const override;
    bool openEditor(ShellService& shell) override;
    void requestCounters(const QString& entry) override;

  private:
    void decide(bool networkManagerAnswers);

    std::function<bool()> m_pppdHasPeers;
    Make m_make;
    std::unique_ptr<DialupService> m_backend;
};

// Picks the backend once at start: $CHRONELLE_DIALUP (networkmanager, pppd or
// demo), else NetworkManager when it answers on the system bus, else pppd when
// its peers folder holds entries, else the demo phonebook in `dataFolder`.
// The question to the bus never waits (DetectedDialup). The choice is printed
// on standard error.
std::unique_ptr<DialupService> createDialupService(const SettingsStore& settings,
                                                   const QString& dataFolder);

} // namespace chronelle
