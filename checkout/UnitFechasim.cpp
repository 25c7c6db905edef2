/*
 * Edits one S/N setting that decides whether the check bill is required before closing. FormCreate
 * shows the current answer when the window is built, and Button1Click reduces whatever was typed
 * to S or N, saves it to fechasim.ini and closes the window.
 */
#include "checkout/UnitFechasim.h"

#include "checkout/UnitSangria.h"
#include "foundation/Config.h"
#include "foundation/OpcoesVenda.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kArquivoFechasim = QStringLiteral("fechasim.ini");

}  // namespace

TFormFechasim::TFormFechasim(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormFechasim");
    setWindowTitle("Força fechamento");

    Edit1 = new QLineEdit;
    plat::ui::Maiusculas(Edit1);
    Button1 = new QPushButton("Confirmar");

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Forçar imprimir pre conta de"), 0, 0, 1, 2);
    campos->addWidget(new QLabel("fechamento "), 1, 0, 1, 2);
    campos->addWidget(new QLabel("Forçar imprimir"), 2, 0);
    campos->addWidget(Edit1, 2, 1);
    campos->addWidget(new QLabel("S/N"), 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(LinhaDeBotoes({Button1}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    plat::ui::Liga(Button1, &QPushButton::clicked, this, &TFormFechasim::Button1Click);

    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormFechasim::FormCreate() {
    Edit1->setText(ExigeConferenciaAntesDeFechar() ? QStringLiteral("S") : QStringLiteral("N"));
}

void TFormFechasim::Button1Click() {
    // Only N, after trimming and upper-casing, turns the requirement off: " n " gives N, while an
    // empty field or "X" gives S.
    Edit1->setText(Edit1->text().trimmed().toUpper() == QStringLiteral("N") ? QStringLiteral("N")
                                                                            : QStringLiteral("S"));
    // The file gets the normalised letter, not the typed text; if the write throws, accept is not
    // reached.
    GravaConfig(kArquivoFechasim, {Edit1->text()});
    accept();
}
