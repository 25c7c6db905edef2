/*
 * Tells the user that the server could not be reached and returns the choice between giving up and
 * connecting as the dialog's result. It makes no connection attempt itself; acting on the answer
 * is left to the caller.
 */
#include "foundation/UnitErro.h"

#include "foundation/UnitLogon.h"
#include "platform/ui/Guarda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormErro::TFormErro(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormErro");
    setWindowTitle(".: Problema da Conexão :.");
    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel("Erro ao Conectar com o servidor");
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    Label1->setFont(f);
    // The address is copied into the label here, so ServidorRede must be set before the window is
    // created.
    Label2 = new QLabel("IP do servidor : " + ServidorRede);
    Label3 = new QLabel("Verificar se o computador esta conectado a rede local ");
    Label4 = new QLabel("Se esse computador for o servidor click em Conectar");
    Label5 = new QLabel("Se for um terminal aborte e verifique as conexão /hub e tente novamente");
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5}) v->addWidget(l);
    auto* h = new QHBoxLayout;
    BitBtn1 = new QPushButton("Abortar");
    BitBtn2 = new QPushButton("Conectar");
    h->addStretch();
    h->addWidget(BitBtn1);
    h->addWidget(BitBtn2);
    v->addLayout(h);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormErro::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormErro::BitBtn2Click);
}

// Abortar equals QDialog::Rejected, so closing the window or pressing Esc gives the caller the
// same answer as this button.
void TFormErro::BitBtn1Click() {
    done(Abortar);
}

void TFormErro::BitBtn2Click() {
    done(Conectar);
}
