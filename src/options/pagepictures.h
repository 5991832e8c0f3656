#pragma once
// The pictures of the options dialog's page selector, drawn rather than shipped.

#include <QPixmap>

namespace chronelle
{

// Page 0: a globe (the Internet connections); page 1: sliders (the parameters);
// page 2: a stopwatch (following the connections).
QPixmap pagePicture(int page, int size);

} // namespace chronelle
