#pragma once
// Labels keep the designed sizes; where the font in use is wider than the
// designed one, a label's text is made smaller until it shows whole.

class QWidget;

namespace chronelle
{

// Every label below `root` whose text does not fit its size gets a smaller font;
// labels whose text ends in filler dots keep their size (the dots may be cut).
void fitLabels(QWidget* root);

} // namespace chronelle
