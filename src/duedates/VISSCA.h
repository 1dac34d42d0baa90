#pragma once

#include "duedates/duedatelistwindow.h"

namespace DueDates {

// "Scadenzario": the open due dates of one list from a start date on.
class VISSCA : public DueDateListWindow {
    Q_OBJECT

public:
    explicit VISSCA(Session &session, QWidget *parent = nullptr);

    void Text1_LostFocus();

private:
    void Form_Load();
    void Text1_GotFocus();
    void ClearDueDateWindow() override;
};

} // namespace DueDates
