// The settings snapshot: name/value pairs of the value-bearing controls of a container, as one sorted text.
#pragma once

#include <QWidget>
#include <list>
#include <string>
#include <vector>

struct PARAM {
  std::string Name;   // the control's component name
  std::string Value;  // Windows-1250
};

using LPAR = std::list<PARAM>;

// Whether the control's class is exactly the named kind (letter case ignored); a derived class does not match.
bool IsClass(const QObject* control, const char* className);

// The container's child controls in the class library's order: non-windowed ones (labels, shapes,
// images, speed buttons) first, then the windowed ones, each in creation order.
std::vector<QWidget*> ChildControls(const QWidget* container);

// Empties the list, then adds one pair per edit, up-down, combo box, check box and radio button of the
// container, descending into exact panels and group boxes.
void CollectControlValues(const QWidget* container, LPAR& list);

// Sorts the list by name in byte order and gives "name=value; " for every pair.
void FormatParams(LPAR& list, std::string& text);
