// The values of a module's settings panel, read and written by component name through Qt alone.
#pragma once

#include "CPanelValueMap.h"

class QWidget;

// Walks every named edit, check box, radio button and combo box under the panel, hidden and disabled ones too.
CPanelValues ReadPanelValues(const QWidget* panel);

// Puts the values back into the controls of those names; names the panel lacks and values of the wrong form
// are skipped. Returns how many controls were set.
int ApplyPanelValues(QWidget* panel, const CPanelValues& values);
