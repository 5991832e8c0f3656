#pragma once
#include "services.h"

#include <QWidget>

namespace chronelle {

class frmChronelle : public QWidget
{
    Q_OBJECT
public:
    explicit frmChronelle(const Services& services, QWidget* parent = nullptr);
    void start();

private:
    Services m_services;
};

} // namespace chronelle
