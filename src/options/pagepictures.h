#pragma once
// The pictures of the options dialog's page selector, drawn rather than shipped.

#include <QPixmap>

namespace chronelle
{

// Page 0: a globe (the Internet connections); page 1: sliders (the parameters).
QPixmap pagePicture(int page, int size);

} // namespace chronelle
