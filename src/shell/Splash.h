#pragma once

#include <QWidget>

namespace Shell {

// The product picture that covers the start-up until the main window is ready.
// A typed key closes it earlier.
class Splash : public QWidget {
    Q_OBJECT

public:
    explicit Splash(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace Shell
