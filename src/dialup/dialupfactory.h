#pragma once
#include "dialup/dialupservice.h"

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

// Picks the backend once at start: $CHRONELLE_DIALUP (networkmanager, pppd or
// demo), else NetworkManager when it answers on the system bus, else pppd when
// its peers folder holds entries, else the demo phonebook in `dataFolder`.
// The choice is printed on standard error.
std::unique_ptr<DialupService> createDialupService(const SettingsStore& settings,
                                                   const QString& dataFolder);

} // namespace chronelle
