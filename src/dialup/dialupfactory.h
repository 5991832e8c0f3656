#pragma once
#include "dialupservice.h"

#include <memory>

namespace chronelle {

class SettingsStore;

// Picks the backend once at start: $CHRONELLE_DIALUP (networkmanager, pppd or
// demo), else NetworkManager when it answers on the system bus, else pppd when
// its peers folder holds entries, else the demo phonebook in `dataFolder`.
// The choice is printed on standard error.
std::unique_ptr<DialupService> createDialupService(const SettingsStore& settings,
                                                   const QString& dataFolder);

} // namespace chronelle
