#include "dialupfactory.h"

namespace chronelle {

std::unique_ptr<DialupService> createDialupService(const SettingsStore&, const QString&)
{
    return nullptr; // backends arrive with the dial-up services
}

} // namespace chronelle
