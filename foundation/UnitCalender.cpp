/*
 * Shows a month calendar and starts a calculator program. MostraCalendario uses the global
 * CalenderAberto to keep a second calendar from opening over the first. Inside the dialog the
 * selected date drives the display: the month buttons just move the selection, and Calendar1Change
 * then brings the page and the title into line with it.
 */
#include "foundation/UnitCalender.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "platform/process/Programa.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QCalendarWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The calculator of the installation settings, else one of the usual desktop calculators.
QString comandoCalculadora() {
    const QString ajustada = Instalacao::Calculadora();
    // A setting that exists as a path is used as it stands; otherwise it is looked up as a program
    // name on the PATH. When that fails too the result is empty: the list below is tried only when
    // there is no setting.
    if (!ajustada.isEmpty()) {
        if (QFile::exists(ajustada)) return ajustada;
        return QStandardPaths::findExecutable(ajustada);
    }
    for (const char* c :
         {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        // The first program found wins, so the order of the list is the order of preference.
        const QString achado = QStandardPaths::findExecutable(QString::fromLatin1(c));
        if (!achado.isEmpty()) return achado;
    }
    return {};
}

}  // namespace

void MostraCalculadora() {
    // Started directly, never through a shell: the setting names a program, not a command line.
    const QString calc = comandoCalculadora();
    if (calc.isEmpty() || !plat::process::IniciaPrograma(calc))
        plat::ui::ShowMessage(QStringLiteral("Calculadora não encontrada"));
}

void MostraCalendario() {
    if (CalenderAberto == QStringLiteral("S")) return;
    CalenderAberto = QStringLiteral("S");
    // The destructor clears the flag on every way out, an exception included; otherwise the
    // calendar could not be opened again. It is declared before the dialog, so the dialog is
    // destroyed first and the flag cleared after it.
    struct Limpa {
        ~Limpa() { CalenderAberto.clear(); }
    } limpa;
    TFormCalender cal;
    plat::ui::ExecutaModal(cal);
}

TFormCalender::TFormCalender(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormCalender");
    setWindowTitle("Calendario Tessmor");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    PrevMonthBtn = new QToolButton;
    PrevMonthBtn->setArrowType(Qt::LeftArrow);
    NextMonthBtn = new QToolButton;
    NextMonthBtn->setArrowType(Qt::RightArrow);
    TitleLabel = new QLabel("February, 1995");
    TitleLabel->setAlignment(Qt::AlignCenter);
    QFont f = TitleLabel->font();
    f.setBold(true);
    TitleLabel->setFont(f);
    topo->addWidget(PrevMonthBtn);
    topo->addWidget(TitleLabel, 1);
    topo->addWidget(NextMonthBtn);
    v->addLayout(topo);
    Calendar1 = new QCalendarWidget;
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    // The built-in bar is hidden because the two arrow buttons and TitleLabel take its place.
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Calendar1->setStyleSheet(
        QStringLiteral("QCalendarWidget QAbstractItemView { "
                       "background: #ffffe1; font-weight: bold; }"));
    v->addWidget(Calendar1);
    OkBtn = new QPushButton("&OK");
    OkBtn->setDefault(true);
    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(OkBtn);
    v->addLayout(baixo);

    plat::ui::Liga(PrevMonthBtn, &QToolButton::clicked, this, &TFormCalender::PrevMonthBtnClick);
    plat::ui::Liga(NextMonthBtn, &QToolButton::clicked, this, &TFormCalender::NextMonthBtnClick);
    plat::ui::Liga(Calendar1, &QCalendarWidget::selectionChanged, this,
                   &TFormCalender::Calendar1Change);
    plat::ui::Liga(OkBtn, &QPushButton::clicked, this, &TFormCalender::OkBtnClick);

    Calendar1->setSelectedDate(QDate::currentDate());
    // Called directly because selecting today's date emits no signal when the widget already has
    // it selected, and the title would keep its placeholder text.
    Calendar1Change();
}

void TFormCalender::PrevMonthBtnClick() {
    // addMonths keeps the day, or takes the month's last day when it is shorter.
    Calendar1->setSelectedDate(Calendar1->selectedDate().addMonths(-1));
}

// The day comes from the current selection each time, so a shortened day stays short: 31 January
// goes to 28 February (29 in a leap year) and then to 28 March, not back to the 31st.
void TFormCalender::NextMonthBtnClick() {
    Calendar1->setSelectedDate(Calendar1->selectedDate().addMonths(1));
}

void TFormCalender::Calendar1Change() {
    const QDate d = Calendar1->selectedDate();
    Calendar1->setCurrentPage(d.year(), d.month());
    TitleLabel->setText(
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, QStringLiteral("MMMM, yyyy")));
}

void TFormCalender::OkBtnClick() {
    accept();
}
