#pragma once

#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QToolButton;

// F3 of the windows that own the key: the calendar, modally, unless one is already showing
// (CalenderAberto is "S" meanwhile).
void MostraCalendario();
// F2 of the windows that own the key: the calculator of the installation settings, else one of
// the usual desktop calculators; a message when there is none.
void MostraCalculadora();

// A month calendar to look at dates; returns nothing and writes nothing.
class TFormCalender : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCalender(QWidget* parent = nullptr);

    QToolButton* PrevMonthBtn;
    QLabel* TitleLabel;
    QToolButton* NextMonthBtn;
    QCalendarWidget* Calendar1;
    QPushButton* OkBtn;

    void PrevMonthBtnClick();
    void NextMonthBtnClick();
    void Calendar1Change();
    void OkBtnClick();
};
