// TGroupBox construction.
#include "TGroupBox.h"

// Adds only a starting size to what its base classes construct.
TGroupBox::TGroupBox(QWidget* parent) : TControl<QGroupBox>(parent) { resize(185, 105); }
