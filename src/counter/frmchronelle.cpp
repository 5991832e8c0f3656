#include "frmchronelle.h"

namespace chronelle {

frmChronelle::frmChronelle(const Services& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmChronelle"));
}

void frmChronelle::start() { show(); }

} // namespace chronelle
