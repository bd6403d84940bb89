// A module's settings as the journal keeps them per patient: control name → value text.
#pragma once

#include <QMap>
#include <QString>

// Control name → value text: an edit's text, "1"/"0" for a check box or radio button, a combo box's index.
// The journal stores and loads these; reading them from a panel and putting them back is the modules' room's.
using CPanelValues = QMap<QString, QString>;
