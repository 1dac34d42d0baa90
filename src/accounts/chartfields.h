#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// Field behaviour the chart windows share.
namespace ChartFields {

// Runs `handler` when the focus moves from `field` to another control (leave)
// or comes to it from one (enter). A message box or pop-up coming in front
// is no such move: the field keeps its place in its window.
void OnLeave(QWidget *field, std::function<void()> handler);
void OnEnter(QWidget *field, std::function<void()> handler);

// An amount field: two decimals, at most nine integer digits, the comma as
// decimal separator; on leave a valid text is committed as its value.
void InstallAmountField(QLineEdit *field);

// The text an amount shows in an amount field ("1234,50").
QString AmountFieldText(double value);

} // namespace ChartFields
